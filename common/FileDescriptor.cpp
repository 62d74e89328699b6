#include "common/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

#include "common/Interrupt.h"

namespace lexmeld {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

int FileDescriptor::close() noexcept {
    if (m_fd < 0) {
        return 0;
    }
    // The descriptor is gone even when close fails, so it is never retried (that could close
    // another file's); an interrupted close has still closed it.
    if (::close(release()) == 0 || errno == EINTR) {
        return 0;
    }
    return errno;
}

int FileDescriptor::writeAll(std::string_view bytes) const noexcept {
    while (!bytes.empty()) {
        if (Interrupted()) {
            return EINTR;
        }
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace lexmeld
