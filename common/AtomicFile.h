#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/FileDescriptor.h"
#include "common/FileStatus.h"

namespace lexmeld {

class FileReader;

/// How AtomicFile::commit() puts the new file in place of its target.
struct CommitMode {
    enum class Kind {
        /// Replaces the target, or creates it.
        Replace,
        /// Creates the target; an existing file or link of that name is never replaced, and commit()
        /// fails with "x" already exists.
        CreateOnly,
        /// Replaces the target only while it is still the file `original` describes (same file, size
        /// and modification time), so that a change another program made to it meanwhile is never
        /// overwritten.
        ReplaceIfUnchanged,
    };

    static CommitMode replace() { return {Kind::Replace, {}}; }
    static CommitMode createOnly() { return {Kind::CreateOnly, {}}; }
    static CommitMode replaceIfUnchanged(const FileStatus& original) {
        return {Kind::ReplaceIfUnchanged, original};
    }

    Kind kind = Kind::Replace;
    FileStatus original;
};

/// A new file written beside `target` and put in its place in one step by commit().
///
/// When `target` is a link, the file it points to is the one written, and the link stays. The new
/// content goes into an unnamed file in that file's folder where the file system allows it (so
/// nothing is ever left behind, not even after a crash), otherwise into a uniquely named file
/// created exclusively; neither way follows or truncates an existing file or link. commit() gives it
/// the owner (where allowed) and permissions of the file it replaces (or the usual ones for a new
/// file), flushes it to disk and names it as the mode says. Until commit() succeeds the target is
/// untouched; on every failure, and when the object is destroyed uncommitted, the new file is
/// removed. All failures throw lexmeld::Error.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target, CommitMode mode = CommitMode::replace());
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Appends bytes (buffered).
    void write(std::string_view bytes);
    /// Appends every byte `input` has left to read.
    void copyFrom(FileReader& input);
    /// Makes the new file take the owner and permissions of the file at `model` (as found at commit)
    /// rather than those of the file it replaces.
    void takeMetadataFrom(std::filesystem::path model);
    /// Makes the written bytes the target's content.
    void commit();
    /// Removes the new file now; the target stays as it was.
    void discard() noexcept;

    /// The target as given.
    const std::filesystem::path& target() const { return m_target; }

private:
    void requireOpen() const;
    void flushBuffer();
    void writeAll(const char* data, std::size_t size);
    [[noreturn]] void fail(std::string_view what, int error);
    void carryOverMetadata();
    bool linkUnnamedFile(const std::filesystem::path& name);
    void nameTemporaryFile();
    void replaceTarget();
    void createTarget();
    void checkUnchanged() const;

    std::filesystem::path m_target;
    // The file that is replaced or created: the target, or the file the target links to.
    std::filesystem::path m_destination;
    std::filesystem::path m_folder;
    CommitMode m_mode;
    std::optional<std::filesystem::path> m_metadataModel;
    std::string m_buffer;
    FileDescriptor m_file;
    // The new file's name while it has one of its own.
    std::filesystem::path m_tempPath;
};

/// Replaces the file at `target` with `bytes` through an AtomicFile.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

namespace detail {

/// While it exists, every flush of a new file to disk fails with `error`, so that tests can show what
/// a failing disk leaves behind. Not for use outside tests.
class FailingFlush {
public:
    explicit FailingFlush(int error);
    ~FailingFlush();
    FailingFlush(const FailingFlush&) = delete;
    FailingFlush& operator=(const FailingFlush&) = delete;
};

}  // namespace detail
}  // namespace lexmeld
