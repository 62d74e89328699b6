#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/FileDescriptor.h"
#include "common/OutputSink.h"

namespace lexmeld {

/// Bytes written in order into something that is written into rather than replaced: an existing
/// named pipe or character device (a terminal, /dev/null), or the standard output. What was written
/// cannot be taken back, so a failure leaves the bytes written before it. Every failed write, flush
/// and close throws lexmeld::Error: cannot write "x": <reason>.
class StreamWriter final : public OutputSink {
public:
    /// Opens the existing named pipe or character device at `path` for writing (a pipe waits for a
    /// reader, as it does for any writer; a signal ends the wait, see Interrupt.h). Throws
    /// lexmeld::Error: cannot open "x" for writing: <reason>, or cannot write "x": it is a regular file,
    /// not a named pipe or a character device (for anything else found there).
    explicit StreamWriter(const std::filesystem::path& path);
    /// Writes into the open `file`, which it then owns; `name` says what it is in messages (quoted
    /// path or a phrase such as "the standard output").
    StreamWriter(FileDescriptor file, std::string name);
    ~StreamWriter() override = default;

    /// Appends bytes (buffered; with lineBuffered(), written out at the end of every line).
    void write(std::string_view bytes) override;
    /// Appends every byte `input` has left to read; fails when the file `input` reads was changed,
    /// replaced or removed meanwhile.
    void copyFrom(FileReader& input) override;
    /// Writes out what is buffered without closing.
    void flush();
    /// Writes out what is buffered and closes the stream; later writes fail.
    void commit() override;

    /// Makes every line go out as soon as it ends, as for a terminal shared with other output.
    void setLineBuffered(bool lineBuffered) { m_lineBuffered = lineBuffered; }

private:
    void writeAll(std::string_view bytes);
    [[noreturn]] void fail(int error) const;

    FileDescriptor m_file;
    std::string m_name;
    std::string m_buffer;
    bool m_lineBuffered = false;
};

}  // namespace lexmeld
