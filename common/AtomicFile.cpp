#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/SystemStatus.h"

namespace lexmeld {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

// Set only by detail::FailingFlush.
int g_flushFailure = 0;

int FlushToDisk(int fd) {
    if (g_flushFailure != 0) {
        errno = g_flushFailure;
        return -1;
    }
    return ::fsync(fd);
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

/// The one place that looks at what the target is: a link is followed to the file it points to, so
/// that the link stays a link; anything else (a link to nothing included) is the target itself.
std::filesystem::path Destination(const std::filesystem::path& target) {
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        std::filesystem::path resolved = std::filesystem::canonical(target, error);
        if (!error) {
            return resolved;
        }
    }
    return target;
}

/// The start of every temporary name beside `destination`: hidden, and telling whose it is.
std::string TemporaryPrefix(const std::filesystem::path& destination) {
    return "." + destination.filename().string() + ".lexmeld-";
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, CommitMode mode)
    : m_target(std::move(target)), m_mode(mode) {
    if (m_target.filename().empty() || m_target.filename() == "." || m_target.filename() == "..") {
        throw Error("not a file name: " + Quoted(m_target));
    }
    m_destination = Destination(m_target);
    m_folder = m_destination.parent_path().empty() ? std::filesystem::path(".") : m_destination.parent_path();
    m_buffer.reserve(kBufferSize);

    // An unnamed file never shows up in the folder until commit() names it.
    m_file = FileDescriptor(::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (m_file.isOpen()) {
        return;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        ThrowErrno("cannot create a temporary file beside", m_target, errno);
    }
    std::string pattern = (m_folder / (TemporaryPrefix(m_destination) + "XXXXXX")).string();
    // mkostemp creates the file with O_EXCL: an existing file or link of that name is never reused.
    m_file = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!m_file.isOpen()) {
        ThrowErrno("cannot create a temporary file beside", m_target, errno);
    }
    m_tempPath = pattern;
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() noexcept {
    m_file.close();
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

void AtomicFile::fail(std::string_view what, int error) {
    discard();
    ThrowErrno(what, m_target, error);
}

void AtomicFile::takeMetadataFrom(std::filesystem::path model) {
    m_metadataModel = std::move(model);
}

void AtomicFile::requireOpen() const {
    if (!m_file.isOpen()) {
        throw Error("cannot write " + Quoted(m_target) + ": the file is closed");
    }
}

void AtomicFile::writeAll(const char* data, std::size_t size) {
    requireOpen();
    while (size > 0) {
        const ssize_t written = ::write(m_file.get(), data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write", errno);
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

void AtomicFile::copyFrom(FileReader& input) {
    flushBuffer();
    // The buffer serves as the block read; it holds nothing to write afterwards, failure or not.
    m_buffer.resize(kBufferSize);
    try {
        while (const std::size_t count = input.read(m_buffer.data(), m_buffer.size())) {
            writeAll(m_buffer.data(), count);
        }
    } catch (...) {
        m_buffer.clear();
        throw;
    }
    m_buffer.clear();
}

// The one place where the new file takes over what belongs to the file it stands in for.
void AtomicFile::carryOverMetadata() {
    std::optional<std::filesystem::path> model = m_metadataModel;
    if (!model && m_mode.kind != CommitMode::Kind::CreateOnly) {
        model = m_destination;
    }
    FileStatus existing;
    if (!model || !detail::StatPath(*model, existing)) {
        if (::fchmod(m_file.get(), NewFileMode()) != 0) {
            fail("cannot set the permissions of", errno);
        }
        return;
    }
    // Keep the owner where we may (as root, say); otherwise the new file is ours. A result held,
    // not cast away, since glibc's fortified headers insist on it.
    if (existing.owner != ::geteuid() || existing.group != ::getegid()) {
        [[maybe_unused]] const int refused = ::fchown(m_file.get(), existing.owner, existing.group);
    }
    // After the owner, since changing it may clear set-id bits.
    if (::fchmod(m_file.get(), static_cast<mode_t>(existing.permissions)) != 0) {
        fail("cannot set the permissions of", errno);
    }
}

/// Gives the unnamed file the name `name`; false with errno set when that fails.
bool AtomicFile::linkUnnamedFile(const std::filesystem::path& name) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_file.get());
    if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        return false;
    }
    // Without /proc, only the file descriptor itself can name the file.
    return ::linkat(m_file.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

/// Gives the unnamed file a unique temporary name beside the destination.
void AtomicFile::nameTemporaryFile() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const std::filesystem::path name = m_folder / (TemporaryPrefix(m_destination) + suffix);
        if (linkUnnamedFile(name)) {
            m_tempPath = name;
            return;
        }
        if (errno != EEXIST) {
            fail("cannot write", errno);
        }
    }
    fail("cannot write", EEXIST);
}

void AtomicFile::checkUnchanged() const {
    if (m_mode.kind != CommitMode::Kind::ReplaceIfUnchanged) {
        return;
    }
    FileStatus now;
    if (!detail::StatPath(m_destination, now) || !now.sameVersionAs(m_mode.original)) {
        throw Error(Quoted(m_target) + " was changed, moved or removed by another program while it was being " +
                    "rewritten; it was left as it is now");
    }
}

void AtomicFile::replaceTarget() {
    if (m_tempPath.empty()) {
        nameTemporaryFile();
    }
    if (const int error = m_file.close(); error != 0) {
        fail("cannot write", error);
    }
    try {
        checkUnchanged();
    } catch (const Error&) {
        discard();
        throw;
    }
    if (::rename(m_tempPath.c_str(), m_destination.c_str()) != 0) {
        fail("cannot replace", errno);
    }
    m_tempPath.clear();
}

void AtomicFile::createTarget() {
    int error = 0;
    if (m_tempPath.empty()) {
        if (!linkUnnamedFile(m_destination)) {
            error = errno;
        } else if (const int closeError = m_file.close(); closeError != 0) {
            ::unlink(m_destination.c_str());
            fail("cannot write", closeError);
        }
    } else {
        if (const int closeError = m_file.close(); closeError != 0) {
            fail("cannot write", closeError);
        }
        // RENAME_NOREPLACE names the file in one step; where the file system lacks it, a hard link
        // does the same, and the temporary name is removed below.
        if (::renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_destination.c_str(), RENAME_NOREPLACE) ==
            0) {
            m_tempPath.clear();
        } else if ((errno != EINVAL && errno != ENOSYS) ||
                   ::link(m_tempPath.c_str(), m_destination.c_str()) != 0) {
            error = errno;
        }
    }
    if (error == EEXIST) {
        discard();
        throw Error(Quoted(m_target) + " already exists");
    }
    if (error != 0) {
        fail("cannot create", error);
    }
    discard();
}

void AtomicFile::commit() {
    flushBuffer();
    requireOpen();
    carryOverMetadata();
    if (FlushToDisk(m_file.get()) != 0) {
        fail("cannot write", errno);
    }
    if (m_mode.kind == CommitMode::Kind::CreateOnly) {
        createTarget();
    } else {
        replaceTarget();
    }
    // Make the new name itself durable; a failure here no longer puts the content at risk.
    const FileDescriptor folder(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) {
        ::fsync(folder.get());
    }
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    file.write(bytes);
    file.commit();
}

namespace detail {

FailingFlush::FailingFlush(int error) {
    g_flushFailure = error;
}

FailingFlush::~FailingFlush() {
    g_flushFailure = 0;
}

}  // namespace detail
}  // namespace lexmeld
