#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/Text.h"

namespace lexmeld {

/// What a file is; Device is a character device (a terminal, /dev/null), BlockDevice a disk or the like.
enum class FileKind { Regular, Folder, NamedPipe, Device, BlockDevice, Socket, Other };

/// What the system tells about a file (a link is followed).
struct FileStatus {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    /// When the file's content or status (permissions, links, owner) last changed; unlike the
    /// modification time, no program can set it back.
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    /// The permission bits, set-id and sticky bits included (07777).
    std::uint32_t permissions = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    /// How many names the file has; the other names of a file that is replaced keep the old content.
    std::uint64_t links = 0;

    /// True when `other` is the same file (same device and inode).
    bool sameFileAs(const FileStatus& other) const { return device == other.device && inode == other.inode; }
    /// True when `other` describes the same file with the same size, modification and change time,
    /// that is a file that nobody has written, replaced or removed in between.
    bool sameVersionAs(const FileStatus& other) const {
        return sameFileAs(other) && size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds && changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
};

/// "a regular file", "a folder", "a named pipe", "a device" (either kind), "a socket" or "a special file".
Text KindName(FileKind kind);

/// The status of the regular file at `path`, read without opening it. Throws lexmeld::Error:
/// cannot open "x": <reason> when it cannot be found, cannot read "x": it is a named pipe, not a
/// regular file (a folder, a device, a socket likewise) for anything else.
FileStatus RegularFileStatus(const std::filesystem::path& path);

/// The status of the regular file at `path` (a link followed); nullopt when there is none there, or
/// it cannot be looked at.
std::optional<FileStatus> RegularFileStatusOrNone(const std::filesystem::path& path);

/// True when `a` and `b` name one and the same existing file (links followed, same device and inode),
/// as a hard link, a link or another spelling of the path does; false when either is missing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

/// The size of the file at `path`; 0 when it cannot be told.
std::uintmax_t FileSizeOrZero(const std::filesystem::path& path);

// The file layer's own bridge to stat(2); not for use outside common/.
namespace detail {

/// The status of the file at `path`, links followed; false with errno set when there is none.
bool StatPath(const std::filesystem::path& path, FileStatus& status);
/// The status of an open file; false with errno set on failure.
bool StatDescriptor(int fd, FileStatus& status);
/// Throws lexmeld::Error (cannot read "x": it is a folder, not a regular file) unless `status` is a
/// regular file's.
void RequireRegular(const std::filesystem::path& path, const FileStatus& status);

}  // namespace detail
}  // namespace lexmeld
