/*
 * Translates the system's stat data into FileStatus and answers questions about paths with it. The
 * lookups by path go through StatPath(), and open files through StatDescriptor(); both fill the
 * status with ToStatus(), so results from a path and from a descriptor can be compared field by
 * field. RegularFileStatus() throws for a missing or unsuitable file, while the other lookups fold
 * such cases into nullopt, false or 0.
 */
#include "common/FileStatus.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "common/Error.h"
#include "common/FileError.h"

namespace lexmeld {
namespace {

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Folder;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::NamedPipe;
    }
    if (S_ISCHR(mode)) {
        return FileKind::Device;
    }
    if (S_ISBLK(mode)) {
        return FileKind::BlockDevice;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return FileKind::Other;
}

FileStatus ToStatus(const struct stat& info) {
    FileStatus status;
    status.kind = KindOf(info.st_mode);
    // The field is unsigned, so a negative size must become 0 here instead of wrapping to a huge
    // number.
    status.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    status.device = info.st_dev;
    status.inode = info.st_ino;
    status.modifiedSeconds = info.st_mtim.tv_sec;
    status.modifiedNanoseconds = info.st_mtim.tv_nsec;
    status.changedSeconds = info.st_ctim.tv_sec;
    status.changedNanoseconds = info.st_ctim.tv_nsec;
    // Drops the file type bits, which KindOf() has already read: mode 0100644 becomes 0644.
    status.permissions = info.st_mode & 07777u;
    status.owner = info.st_uid;
    status.group = info.st_gid;
    status.links = info.st_nlink;
    return status;
}

}  // namespace

Text KindName(FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            return TrText("a folder");
        case FileKind::NamedPipe:
            return TrText("a named pipe");
        case FileKind::Device:
        case FileKind::BlockDevice:
            return TrText("a device");
        case FileKind::Socket:
            return TrText("a socket");
        case FileKind::Regular:
            return TrText("a regular file");
        case FileKind::Other:
            break;
    }
    // Reached for Other; the switch has no default, so a compiler can warn when a new kind is not
    // handled.
    return TrText("a special file");
}

FileStatus RegularFileStatus(const std::filesystem::path& path) {
    FileStatus status;
    if (!detail::StatPath(path, status)) {
        ThrowErrno(TrNoop("cannot open %1: %2"), path, errno);
    }
    detail::RequireRegular(path, status);
    return status;
}

std::optional<FileStatus> RegularFileStatusOrNone(const std::filesystem::path& path) {
    FileStatus status;
    // Folders, pipes and devices give the same answer as a missing file, so a caller cannot tell
    // these apart.
    if (!detail::StatPath(path, status) || status.kind != FileKind::Regular) {
        return std::nullopt;
    }
    return status;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    FileStatus first;
    FileStatus second;
    // Both lookups must succeed before the comparison: two untouched statuses have device 0 and
    // inode 0 and would count as the same file.
    return detail::StatPath(a, first) && detail::StatPath(b, second) && first.sameFileAs(second);
}

std::uintmax_t FileSizeOrZero(const std::filesystem::path& path) {
    FileStatus status;
    // An empty file, a folder and a missing file all give 0.
    return detail::StatPath(path, status) && status.kind == FileKind::Regular ? status.size : 0;
}

namespace detail {

bool StatPath(const std::filesystem::path& path, FileStatus& status) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    // Written only on success, so a failed lookup leaves the caller's status as it was.
    status = ToStatus(info);
    return true;
}

bool StatDescriptor(int fd, FileStatus& status) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    status = ToStatus(info);
    return true;
}

void RequireRegular(const std::filesystem::path& path, const FileStatus& status) {
    if (status.kind == FileKind::Regular) {
        return;
    }
    throw Error(
        TrText("cannot read %1: it is %2, not a regular file", {Quoted(path), KindName(status.kind)}));
}

}  // namespace detail
}  // namespace lexmeld
