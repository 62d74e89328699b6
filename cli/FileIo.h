#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lexmeld::cli {

/// Every byte of the file at `path`. Throws lexmeld::Error naming the file.
std::string ReadFileBytes(const std::filesystem::path& path);

/// The size of the file at `path`; 0 when it cannot be told.
std::uintmax_t FileSizeOrZero(const std::filesystem::path& path);

/// Copies the file at `source` to `target` through an AtomicFile: `target` is replaced in one step
/// or not at all. Throws lexmeld::Error.
void CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);

/// A file of our own with a unique name in the folder of `neighbour`, created exclusively. It is
/// removed when the object is destroyed, unless it was given a name of its own by publishAs().
class ScratchFile {
public:
    /// Throws lexmeld::Error when the file cannot be created.
    explicit ScratchFile(const std::filesystem::path& neighbour);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    enum class Permissions { OwnerOnly, Source };
    /// Fills the file with every byte of `source`, flushed to disk and closed; with Source, the file
    /// also takes the permissions of `source`. Throws lexmeld::Error.
    void fillFrom(const std::filesystem::path& source, Permissions permissions);
    /// Gives the file the name `target`, never replacing anything already there. Throws
    /// lexmeld::Error (naming `target` when it exists); the scratch file is still removed later then.
    void publishAs(const std::filesystem::path& target);

private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

}  // namespace lexmeld::cli
