/*
 * Keeps bytes in a memfd and builds its /proc/self/fd name, so that code which takes only file
 * names can share the content. Writing and reading both use explicit offsets, so the descriptor's
 * own position plays no part. A failure to create, fill or read the file ends in Fail, which
 * throws an Error.
 */
#include "common/MemoryFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/Error.h"
#include "common/FileError.h"

namespace lexmeld {
namespace {

/// `format` (marked with TrNoop): %1 the reason for errno.
[[noreturn]] void Fail(const char* format) {
    // Saved before the text is built, since that work may change errno.
    const int error = errno;
    throw Error(TrText(format, {ErrnoText(error)}));
}

}  // namespace

MemoryFile::MemoryFile() {
    m_fd = ::memfd_create("lexmeld", MFD_CLOEXEC);
    if (m_fd < 0) {
        Fail(TrNoop("cannot create a file in memory: %1"));
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile() {
    ::close(m_fd);
}

void MemoryFile::assign(std::string_view bytes) {
    // Without this, a shorter content would keep the old tail: "abc" over "hello" would read back
    // as "abclo".
    if (::ftruncate(m_fd, 0) != 0) {
        Fail(TrNoop("cannot empty a file in memory: %1"));
    }
    std::size_t done = 0;
    // A write may take only part: after 4 of 10 bytes, the next turn sends 6 at offset 4.
    while (done < bytes.size()) {
        const ssize_t wrote =
            ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(TrNoop("cannot write a file in memory: %1"));
        }
        done += static_cast<std::size_t>(wrote);
    }
}

std::string MemoryFile::read() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        Fail(TrNoop("cannot read a file in memory: %1"));
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(TrNoop("cannot read a file in memory: %1"));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // When the file shrank after fstat, the zeros past the last byte read are cut off.
    bytes.resize(done);
    return bytes;
}

}  // namespace lexmeld
