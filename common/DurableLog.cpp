#include "common/DurableLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/FileError.h"
#include "common/FileReader.h"

namespace lexmeld {

DurableLog::DurableLog(std::filesystem::path path) : m_path(std::move(path)) {
    const std::filesystem::path folder = m_path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            ThrowErrno(TrNoop("cannot open %1 for writing: %2"), m_path, error.value());
        }
    }
    m_file = FileDescriptor(
        ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    if (!m_file.isOpen()) {
        ThrowErrno(TrNoop("cannot open %1 for writing: %2"), m_path, errno);
    }
    // Held while open, so that another process can tell a log in use from one left behind.
    if (::flock(m_file.get(), LOCK_SH) != 0) {
        ThrowErrno(TrNoop("cannot lock %1: %2"), m_path, errno);
    }
    // The folder is flushed too, so that a file just created keeps its name after a power loss.
    const FileDescriptor folderFile(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFile.isOpen() || ::fsync(folderFile.get()) != 0) {
        ThrowErrno(TrNoop("cannot write %1: %2"), m_path, errno);
    }
}

void DurableLog::append(std::string_view bytes) {
    if (const int error = m_file.writeAll(bytes); error != 0) {
        ThrowErrno(TrNoop("cannot write %1: %2"), m_path, error);
    }
    if (::fdatasync(m_file.get()) != 0) {
        ThrowErrno(TrNoop("cannot write %1: %2"), m_path, errno);
    }
}

std::optional<std::string> DurableLog::readIfExists(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT) {
        return std::nullopt;
    }
    return ReadWholeFile<std::string>(path);
}

bool DurableLog::held(const std::filesystem::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen()) {
        return false;
    }
    // The exclusive lock is let go at once, with the descriptor.
    return ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

void DurableLog::remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        ThrowErrno(TrNoop("cannot remove %1: %2"), path, errno);
    }
}

}  // namespace lexmeld
