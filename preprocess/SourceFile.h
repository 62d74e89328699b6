#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace lexmeld {

/// A source of the preprocessing pass, open for reading and writing. The constructor throws
/// lexmeld::Error, before anything is written, when the file is missing, is not a regular file, is
/// read-only (no write permission bit at all, which is respected even for root) or cannot be opened
/// for writing.
class SourceFile {
public:
    explicit SourceFile(const std::filesystem::path& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    /// Reads the next bytes into `buffer`; 0 at the end. Throws lexmeld::Error on a read error.
    std::size_t read(std::uint8_t* buffer, std::size_t capacity);
    void close() noexcept;

    /// The length in bytes when the file was opened.
    std::uint64_t size() const { return static_cast<std::uint64_t>(m_status.st_size); }
    /// The file's status when it was opened.
    const struct ::stat& status() const { return m_status; }
    /// The path as given.
    const std::filesystem::path& path() const { return m_path; }
    /// The file to replace: the path as given, or the file it links to.
    const std::filesystem::path& replacePath() const { return m_replacePath; }
    /// The path as given, in double quotes, for messages.
    std::string quotedPath() const { return "\"" + m_path.string() + "\""; }

private:
    void checkKind(unsigned mode) const;

    std::filesystem::path m_path;
    std::filesystem::path m_replacePath;
    struct ::stat m_status {};
    int m_fd = -1;
};

}  // namespace lexmeld
