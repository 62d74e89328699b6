#include "preprocess/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/Error.h"

namespace lexmeld {

SourceFile::SourceFile(const std::filesystem::path& path) : m_path(path), m_replacePath(path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        throw Error("cannot open " + Quoted(path) + ": " + ErrnoText(error));
    }
    checkKind(info.st_mode);
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        const int error = errno;
        throw Error("cannot open " + Quoted(path) + " for writing: " + ErrnoText(error));
    }
    if (::fstat(m_fd, &info) != 0) {
        const int error = errno;
        close();
        throw Error("cannot read " + Quoted(path) + ": " + ErrnoText(error));
    }
    try {
        checkKind(info.st_mode);
    } catch (...) {
        close();
        throw;
    }
    m_status = info;
    // Through a link, the file it points to is rewritten and the link stays a link.
    std::error_code ignored;
    if (std::filesystem::is_symlink(path, ignored)) {
        std::filesystem::path resolved = std::filesystem::canonical(path, ignored);
        if (!ignored) {
            m_replacePath = std::move(resolved);
        }
    }
}

SourceFile::~SourceFile() {
    close();
}

std::size_t SourceFile::read(std::uint8_t* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, capacity);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            const int error = errno;
            throw Error("cannot read " + Quoted(m_path) + ": " + ErrnoText(error));
        }
    }
}

void SourceFile::close() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void SourceFile::checkKind(unsigned mode) const {
    if (!S_ISREG(mode)) {
        throw Error(Quoted(m_path) + " is not a regular file");
    }
    // Root may write any file; a file that nobody may write is still left alone.
    if ((mode & 0222) == 0) {
        throw Error(Quoted(m_path) + " is read-only; make it writable to preprocess it");
    }
}

}  // namespace lexmeld
