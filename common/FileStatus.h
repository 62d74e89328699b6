#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace lexmeld {

enum class FileKind { Regular, Folder, NamedPipe, Device, Socket, Other };

/// What the system tells about a file (a link is followed).
struct FileStatus {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    /// The permission bits, set-id and sticky bits included (07777).
    std::uint32_t permissions = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;

    /// True when `other` describes the same file with the same size and modification time, that is
    /// a file that nobody has written, replaced or removed in between.
    bool sameVersionAs(const FileStatus& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

/// "a regular file", "a folder", "a named pipe", "a device", "a socket" or "a special file".
std::string_view KindName(FileKind kind);

/// The status of the regular file at `path`, read without opening it. Throws lexmeld::Error:
/// cannot open "x": <reason> when it cannot be found, cannot read "x": it is a named pipe, not a
/// regular file (a folder, a device, a socket likewise) for anything else.
FileStatus RegularFileStatus(const std::filesystem::path& path);

/// The size of the file at `path`; 0 when it cannot be told.
std::uintmax_t FileSizeOrZero(const std::filesystem::path& path);

}  // namespace lexmeld
