#include "common/DurableLog.h"

#include <fcntl.h>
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
            ThrowErrno("cannot open", m_path, error.value(), " for writing");
        }
    }
    m_file = FileDescriptor(
        ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    if (!m_file.isOpen()) {
        ThrowErrno("cannot open", m_path, errno, " for writing");
    }
    // The folder is flushed too, so that a file just created keeps its name after a power loss.
    const FileDescriptor folderFile(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFile.isOpen() || ::fsync(folderFile.get()) != 0) {
        ThrowErrno("cannot write", m_path, errno);
    }
}

void DurableLog::append(std::string_view bytes) {
    if (const int error = m_file.writeAll(bytes); error != 0) {
        ThrowErrno("cannot write", m_path, error);
    }
    if (::fdatasync(m_file.get()) != 0) {
        ThrowErrno("cannot write", m_path, errno);
    }
}

std::optional<std::string> DurableLog::readIfExists(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT) {
        return std::nullopt;
    }
    return ReadWholeFile<std::string>(path);
}

void DurableLog::remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        ThrowErrno("cannot remove", path, errno);
    }
}

}  // namespace lexmeld
