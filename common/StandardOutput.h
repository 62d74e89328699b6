#pragma once

#include <memory>
#include <ostream>

namespace lexmeld {

/// The process's standard output as a std::ostream on which every failed write and flush throws
/// lexmeld::Error (cannot write the standard output: <reason>), so that a full disk, /dev/full or a
/// closed standard output is a failure rather than a cut report. Make it before any file is opened: a
/// closed standard output is then held by /dev/null, so that no file opened later takes its place
/// and receives the output, and every write to it fails as a write to a closed file does.
class StandardOutput {
public:
    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    std::ostream& stream() { return m_stream; }
    /// Writes out what is buffered and closes the standard output, so that a failure the system
    /// reports only then is seen too. Throws lexmeld::Error; the stream must not be used afterwards.
    void finish();

private:
    class Buffer;
    std::unique_ptr<Buffer> m_buffer;
    std::ostream m_stream;
};

}  // namespace lexmeld
