#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/FileDescriptor.h"
#include "common/FileStatus.h"
#include "common/OutputSink.h"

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
/// created exclusively; neither way follows or truncates an existing file or link, and no temporary
/// name is longer than the folder's file system allows. commit() gives the new file the owner and the
/// group (each where allowed), the permissions and the extended attributes, access control list
/// included, of the file it replaces (or the usual permissions for a new file), flushes it to disk
/// and names it as the mode says; an attribute that cannot be kept where the file system supports it
/// fails the commit rather than change who may read the file. Other names (hard links) of the file
/// replaced keep its old content. Until commit() succeeds the target is untouched; on every failure,
/// when the object is destroyed uncommitted, and when SIGINT or SIGTERM ends the process under
/// InterruptHandling, the new file is removed. A target that exists and is not a regular file (a
/// folder, a named pipe, a device, a socket) is refused when the object is made, unless the mode is
/// CreateOnly. All failures throw lexmeld::Error.
class AtomicFile final : public OutputSink {
public:
    explicit AtomicFile(std::filesystem::path target, CommitMode mode = CommitMode::replace());
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Appends bytes (buffered).
    void write(std::string_view bytes) override;
    /// Appends every byte `input` has left to read; when the file `input` reads was changed, replaced
    /// or removed meanwhile, throws and removes the new file.
    void copyFrom(FileReader& input) override;
    /// Makes the new file take the owner, group, permissions and extended attributes of the file at
    /// `model` (as found at commit) rather than those of the file it replaces.
    void takeMetadataFrom(std::filesystem::path model);
    /// Makes the written bytes the target's content.
    void commit() override;
    /// Removes the new file now; the target stays as it was.
    void discard() noexcept;

    /// The target as given.
    const std::filesystem::path& target() const { return m_target; }
    /// After commit(): the status of the file it put in place, as the target's status now shows it
    /// (its change time moved by the rename), so that a later test of the target's version finds it
    /// unchanged. When the target no longer is the file written with its size and modification time,
    /// the status the file had before it was named, which no later test finds unchanged.
    FileStatus committedStatus() const;

private:
    void requireOpen() const;
    void flushBuffer();
    void writeAll(std::string_view bytes);
    /// `format` (marked with TrNoop): %1 the target, %2 the reason for `error`, %3 `detail`.
    [[noreturn]] void fail(const char* format, int error, const std::string& detail = {});
    void carryOverMetadata();
    void keepOwnerAndGroup(const FileStatus& model);
    bool linkUnnamedFile(const std::filesystem::path& name);
    std::filesystem::path temporaryName(std::uint64_t random) const;
    template <typename Create>
    void claimTemporaryName(Create create);
    void forgetTemporaryName() noexcept;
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
    // The longest name the folder takes.
    std::size_t m_nameMax = 255;
    // The new file's name while it has one of its own, and its entry among the names a signal removes.
    std::filesystem::path m_tempPath;
    int m_pendingEntry = -1;
    // The new file's status once flushed, before it was named.
    FileStatus m_written;
};

/// Replaces the file at `target` with `bytes` through an AtomicFile.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace lexmeld
