/*
 * Binds a Unix stream socket to a path without listening on it; a failed step shows only in
 * bound().
 */
#include "tests/support/BoundSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace lexmeld::testing {

BoundSocket::BoundSocket(const std::filesystem::path& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than fits keeps the zeroed array's final NUL.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

BoundSocket::~BoundSocket() {
    ::close(m_fd);
}

}  // namespace lexmeld::testing
