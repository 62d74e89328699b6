#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lexmeld {

/// A new file written beside `target` and put in its place in one step by commit().
///
/// The temporary file has a unique name in the target's folder and is created exclusively, so it
/// never follows or truncates an existing file or link. commit() flushes it to disk, gives it the
/// target's permissions (or the usual ones for a new file) and renames it over the target. Until
/// commit() succeeds the target is untouched; on every failure, and when the object is destroyed
/// uncommitted, the temporary file is removed. All failures throw lexmeld::Error.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Appends bytes (buffered).
    void write(std::string_view bytes);
    void put(char byte) {
        if (m_buffer.size() == m_buffer.capacity()) {
            flushBuffer();
        }
        m_buffer.push_back(byte);
    }
    /// Makes the written bytes the target's content.
    void commit();
    /// Removes the temporary file now; the target stays as it was.
    void discard() noexcept;

    const std::filesystem::path& target() const { return m_target; }
    const std::filesystem::path& tempPath() const { return m_tempPath; }

private:
    void flushBuffer();
    void writeAll(const char* data, std::size_t size);

    std::filesystem::path m_target;
    std::filesystem::path m_tempPath;
    std::string m_buffer;
    int m_fd = -1;
};

/// Replaces the file at `target` with `bytes` through an AtomicFile.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

/// A short reason for the current errno, for messages such as "cannot open x: <reason>".
std::string ErrnoText(int error);

}  // namespace lexmeld
