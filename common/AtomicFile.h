#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lexmeld {

/// A new file written beside `target` and put in its place in one step by commit().
///
/// The new content goes into an unnamed file in the target's folder where the file system allows
/// it (so nothing is ever left behind, not even after a crash), otherwise into a uniquely named
/// file created exclusively; neither way follows or truncates an existing file or link. commit()
/// flushes it to disk, gives it the target's permissions (or the usual ones for a new file), names
/// it and renames it over the target in one step. Until commit() succeeds the target is untouched;
/// on every failure, and when the object is destroyed uncommitted, the temporary file is removed.
/// All failures throw lexmeld::Error.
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
    /// Makes commit() refuse to replace the target unless it is still the file described by
    /// `original` (same file, size and modification time), so that a change made by another
    /// program while the new content was being written is never overwritten.
    void expectUnchanged(const struct ::stat& original);
    /// Makes the written bytes the target's content.
    void commit();
    /// Removes the temporary file now; the target stays as it was.
    void discard() noexcept;

    const std::filesystem::path& target() const { return m_target; }
    /// The temporary file's name; empty while it is an unnamed file.
    const std::filesystem::path& tempPath() const { return m_tempPath; }

private:
    void flushBuffer();
    void writeAll(const char* data, std::size_t size);
    void linkUnnamedFile();
    void checkUnchanged() const;

    std::filesystem::path m_target;
    std::filesystem::path m_tempPath;
    std::filesystem::path m_folder;
    std::string m_buffer;
    std::optional<struct ::stat> m_original;
    int m_fd = -1;
    bool m_unnamed = false;
};

/// Replaces the file at `target` with `bytes` through an AtomicFile.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

/// A short reason for an errno value, for messages such as "cannot open x: <reason>".
std::string ErrnoText(int error);

/// The path in double quotes, for messages.
std::string Quoted(const std::filesystem::path& path);

}  // namespace lexmeld
