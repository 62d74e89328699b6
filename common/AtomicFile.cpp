#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/Error.h"

namespace lexmeld {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::string ErrnoText(int error) { return std::strerror(error); }

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

AtomicFile::AtomicFile(std::filesystem::path target) : m_target(std::move(target)) {
    if (m_target.filename().empty() || m_target.filename() == "." || m_target.filename() == "..") {
        throw Error("not a file name: " + Quoted(m_target));
    }
    m_folder = m_target.parent_path().empty() ? std::filesystem::path(".") : m_target.parent_path();
    m_buffer.reserve(kBufferSize);

    // An unnamed file never shows up in the folder until commit() names it.
    m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
        m_unnamed = true;
        return;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        const int error = errno;
        throw Error("cannot create a temporary file beside " + Quoted(m_target) + ": " + ErrnoText(error));
    }
    std::string pattern = (m_folder / ("." + m_target.filename().string())).string() + ".lexmeld-XXXXXX";
    // mkostemp creates the file with O_EXCL: an existing file or link of that name is never reused.
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        throw Error("cannot create a temporary file beside " + Quoted(m_target) + ": " + ErrnoText(error));
    }
    m_tempPath = pattern;
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

void AtomicFile::expectUnchanged(const struct ::stat& original) { m_original = original; }

void AtomicFile::writeAll(const char* data, std::size_t size) {
    if (m_fd < 0) {
        throw Error("cannot write " + Quoted(m_target) + ": the file is closed");
    }
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            discard();
            throw Error("cannot write " + Quoted(m_target) + ": " + ErrnoText(error));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFile::flushBuffer() {
    if (!m_buffer.empty()) {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }
}

void AtomicFile::write(std::string_view bytes) {
    if (bytes.size() >= kBufferSize) {
        flushBuffer();
        writeAll(bytes.data(), bytes.size());
        return;
    }
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        flushBuffer();
    }
    m_buffer.append(bytes);
}

void AtomicFile::linkUnnamedFile() {
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_fd);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const std::filesystem::path name = m_folder / ("." + m_target.filename().string() + ".lexmeld-" + suffix);
        int result = ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) {
            // Without /proc, only the file descriptor itself can name the file.
            result = ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
        if (result == 0) {
            m_tempPath = name;
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
    errno = EEXIST;
}

void AtomicFile::checkUnchanged() const {
    if (!m_original) {
        return;
    }
    struct stat now {};
    const bool same = ::stat(m_target.c_str(), &now) == 0 && now.st_dev == m_original->st_dev &&
                      now.st_ino == m_original->st_ino && now.st_size == m_original->st_size &&
                      SameTime(now.st_mtim, m_original->st_mtim);
    if (!same) {
        throw Error(Quoted(m_target) + " was changed, moved or removed by another program while it was being " +
                    "rewritten; it was left as it is now");
    }
}

void AtomicFile::commit() {
    flushBuffer();
    auto fail = [this](const std::string& what) {
        const int error = errno;
        discard();
        throw Error(what + " " + Quoted(m_target) + ": " + ErrnoText(error));
    };
    struct stat existing {};
    const bool replacing = ::stat(m_target.c_str(), &existing) == 0;
    const mode_t mode = replacing ? static_cast<mode_t>(existing.st_mode & 07777) : NewFileMode();
    // Keep a replaced file's owner where we may (as root, say); otherwise the new file is ours.
    if (replacing && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        static_cast<void>(::fchown(m_fd, existing.st_uid, existing.st_gid));
    }
    // After the owner, since changing it may clear set-id bits.
    if (::fchmod(m_fd, mode) != 0) {
        fail("cannot set the permissions of");
    }
    if (::fsync(m_fd) != 0) {
        fail("cannot write");
    }
    if (m_unnamed) {
        linkUnnamedFile();
        if (m_tempPath.empty()) {
            fail("cannot write");
        }
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        fail("cannot write");
    }
    m_fd = -1;
    try {
        checkUnchanged();
    } catch (const Error&) {
        discard();
        throw;
    }
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        fail("cannot replace");
    }
    m_tempPath.clear();
    // Make the rename itself durable; a failure here no longer puts the content at risk.
    const int dirFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    file.write(bytes);
    file.commit();
}

}  // namespace lexmeld
