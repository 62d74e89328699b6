#pragma once

#include <string>
#include <string_view>

namespace lexmeld {

/// An anonymous file that lives in memory, with a name (/proc/self/fd/N) under which a library that
/// only reads and writes named files can open it. Nothing of it ever reaches a disk or a folder, and
/// it is gone when the object is destroyed. All failures throw lexmeld::Error.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    /// The name to open it by, valid in this process while the object lives.
    const std::string& path() const { return m_path; }
    /// Replaces the content with `bytes`.
    void assign(std::string_view bytes);
    /// The whole content.
    std::string read() const;

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace lexmeld
