#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "common/Error.h"
#include "common/ExtendedAttributes.h"
#include "common/FaultInjection.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/FileStatus.h"
#include "common/Interrupt.h"
#include "common/PendingNames.h"

namespace lexmeld {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
// What every temporary name adds to the part of the file's own name it keeps: a leading dot, the
// marker and 16 random hexadecimal digits.
constexpr std::string_view kMarker = ".lexmeld-";
constexpr std::size_t kRandomDigits = 16;

int FlushToDisk(int fd) {
    if (const int injected = detail::Faults().flushError; injected != 0) {
        errno = injected;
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

std::size_t NameMax(const std::filesystem::path& folder) {
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : std::size_t{255};
}

/// The first `length` bytes of `name`, less a UTF-8 sequence cut in two at the end.
std::string_view Shortened(std::string_view name, std::size_t length) {
    if (length >= name.size()) {
        return name;
    }
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0u) == 0x80u) {
        --length;
    }
    return name.substr(0, length);
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, CommitMode mode)
    : m_target(std::move(target)), m_mode(mode) {
    if (m_target.filename().empty() || m_target.filename() == "." || m_target.filename() == "..") {
        throw Error(TrText("not a file name: %1", {Quoted(m_target)}));
    }
    m_destination = Destination(m_target);
    m_folder = m_destination.parent_path().empty() ? std::filesystem::path(".") : m_destination.parent_path();
    FileStatus existing;
    if (m_mode.kind != CommitMode::Kind::CreateOnly && detail::StatPath(m_destination, existing) &&
        existing.kind != FileKind::Regular) {
        throw Error(TrText("cannot replace %1: it is %2, not a regular file",
                           {Quoted(m_target), KindName(existing.kind)}));
    }
    m_nameMax = NameMax(m_folder);
    m_buffer.reserve(kBufferSize);

    // An unnamed file never shows up in the folder until commit() names it.
    if (!detail::Faults().namedTemporaryFilesOnly) {
        m_file = FileDescriptor(::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (m_file.isOpen()) {
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            ThrowErrno(TrNoop("cannot create a temporary file beside %1: %2"), m_target, errno);
        }
    }
    // O_EXCL: an existing file or link of that name is never reused.
    claimTemporaryName([this](const std::filesystem::path& name) {
        m_file =
            FileDescriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        return m_file.isOpen();
    });
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() noexcept {
    m_file.close();
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        forgetTemporaryName();
    }
}

void AtomicFile::forgetTemporaryName() noexcept {
    detail::DropPendingName(m_pendingEntry);
    m_pendingEntry = -1;
    m_tempPath.clear();
}

void AtomicFile::fail(const char* format, int error, const std::string& detail) {
    discard();
    ThrowErrno(format, m_target, error, detail);
}

void AtomicFile::takeMetadataFrom(std::filesystem::path model) {
    m_metadataModel = std::move(model);
}

void AtomicFile::requireOpen() const {
    if (!m_file.isOpen()) {
        throw Error(TrText("cannot write %1: the file is closed", {Quoted(m_target)}));
    }
}

void AtomicFile::writeAll(std::string_view bytes) {
    requireOpen();
    if (const int error = m_file.writeAll(bytes); error != 0) {
        fail(TrNoop("cannot write %1: %2"), error);
    }
}

void AtomicFile::flushBuffer() {
    if (!m_buffer.empty()) {
        writeAll(m_buffer);
        m_buffer.clear();
    }
}

void AtomicFile::write(std::string_view bytes) {
    if (bytes.size() >= kBufferSize) {
        flushBuffer();
        writeAll(bytes);
        return;
    }
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        flushBuffer();
    }
    m_buffer.append(bytes);
}

void AtomicFile::copyFrom(FileReader& input) {
    flushBuffer();
    try {
        input.readRest([this](std::string_view block) { writeAll(block); });
    } catch (...) {
        discard();
        throw;
    }
}

void AtomicFile::keepOwnerAndGroup(const FileStatus& model) {
    FileStatus mine;
    if (!detail::StatDescriptor(m_file.get(), mine)) {
        fail(TrNoop("cannot write %1: %2"), errno);
    }
    if (mine.owner == model.owner && mine.group == model.group) {
        return;
    }
    // Giving the file to its owner needs privilege; a member of the file's group may still give it that
    // group, so that the others in the group keep their access. Otherwise the new file stays ours. The
    // second result is held, not cast away, since glibc's fortified headers insist on it.
    if (::fchown(m_file.get(), model.owner, model.group) != 0 && mine.group != model.group) {
        [[maybe_unused]] const int refused = ::fchown(m_file.get(), static_cast<uid_t>(-1), model.group);
    }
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
            fail(TrNoop("cannot set the permissions of %1: %2"), errno);
        }
        return;
    }
    keepOwnerAndGroup(existing);
    // After the owner, since changing it may clear set-id bits.
    if (::fchmod(m_file.get(), static_cast<mode_t>(existing.permissions)) != 0) {
        fail(TrNoop("cannot set the permissions of %1: %2"), errno);
    }
    // After the permissions, which would otherwise narrow an access control list's mask.
    if (const auto failure = detail::CopyExtendedAttributes(*model, m_file.get())) {
        if (failure->name == detail::kAccessAclName) {
            fail(TrNoop("cannot keep the access control list of %1: %2"), failure->error);
        }
        if (failure->name.empty()) {
            fail(TrNoop("cannot keep the extended attributes of %1: %2"), failure->error);
        }
        fail(TrNoop("cannot keep the extended attribute \"%3\" of %1: %2"), failure->error, failure->name);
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

/// A hidden name beside the destination that tells whose it is, as much of the destination's own name
/// as fits the folder's limit, and `random`.
std::filesystem::path AtomicFile::temporaryName(std::uint64_t random) const {
    const std::string own = m_destination.filename().string();
    const std::size_t added = 1 + kMarker.size() + kRandomDigits;
    const std::string_view kept = Shortened(own, m_nameMax > added ? m_nameMax - added : 0);
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
    std::string name = ".";
    name += kept;
    name += kMarker;
    name += digits;
    return m_folder / name;
}

/// Finds a free temporary name and makes the new file's name with `create(name)` (false with errno set
/// when it fails). The name is recorded for the signal handler before the file gets it, so that there
/// is no moment in which it exists unrecorded.
template <typename Create>
void AtomicFile::claimTemporaryName(Create create) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const std::filesystem::path name = temporaryName(random());
        m_pendingEntry = detail::AddPendingName(name);
        if (create(name)) {
            m_tempPath = name;
            return;
        }
        error = errno;
        detail::DropPendingName(m_pendingEntry);
        m_pendingEntry = -1;
    }
    fail(m_file.isOpen() ? TrNoop("cannot write %1: %2")
                         : TrNoop("cannot create a temporary file beside %1: %2"),
         error);
}

void AtomicFile::checkUnchanged() const {
    if (m_mode.kind != CommitMode::Kind::ReplaceIfUnchanged) {
        return;
    }
    FileStatus now;
    if (!detail::StatPath(m_destination, now) || !now.sameVersionAs(m_mode.original)) {
        throw Error(
            TrText("%1 was changed, moved or removed by another program while it was being rewritten; it "
                   "was left as it is now",
                   {Quoted(m_target)}));
    }
}

void AtomicFile::replaceTarget() {
    if (m_tempPath.empty()) {
        claimTemporaryName([this](const std::filesystem::path& name) { return linkUnnamedFile(name); });
    }
    if (const int error = m_file.close(); error != 0) {
        fail(TrNoop("cannot write %1: %2"), error);
    }
    // The check comes last before the rename, so that another program's change has the least time to
    // slip in between.
    try {
        checkUnchanged();
    } catch (const Error&) {
        discard();
        throw;
    }
    if (::rename(m_tempPath.c_str(), m_destination.c_str()) != 0) {
        fail(TrNoop("cannot replace %1: %2"), errno);
    }
    forgetTemporaryName();
}

void AtomicFile::createTarget() {
    int error = 0;
    if (m_tempPath.empty()) {
        if (!linkUnnamedFile(m_destination)) {
            error = errno;
        } else if (const int closeError = m_file.close(); closeError != 0) {
            ::unlink(m_destination.c_str());
            fail(TrNoop("cannot write %1: %2"), closeError);
        }
    } else {
        if (const int closeError = m_file.close(); closeError != 0) {
            fail(TrNoop("cannot write %1: %2"), closeError);
        }
        // RENAME_NOREPLACE names the file in one step; where the file system lacks it, a hard link
        // does the same, and the temporary name is removed below.
        if (::renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_destination.c_str(), RENAME_NOREPLACE) ==
            0) {
            forgetTemporaryName();
        } else if ((errno != EINVAL && errno != ENOSYS) ||
                   ::link(m_tempPath.c_str(), m_destination.c_str()) != 0) {
            error = errno;
        }
    }
    if (error == EEXIST) {
        discard();
        throw Error(TrText("%1 already exists", {Quoted(m_target)}));
    }
    if (error != 0) {
        fail(TrNoop("cannot create %1: %2"), error);
    }
    discard();
}

void AtomicFile::commit() {
    flushBuffer();
    requireOpen();
    if (Interrupted()) {
        fail(TrNoop("cannot write %1: %2"), EINTR);
    }
    carryOverMetadata();
    if (FlushToDisk(m_file.get()) != 0) {
        fail(TrNoop("cannot write %1: %2"), errno);
    }
    if (!detail::StatDescriptor(m_file.get(), m_written)) {
        fail(TrNoop("cannot write %1: %2"), errno);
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

FileStatus AtomicFile::committedStatus() const {
    FileStatus now;
    if (detail::StatPath(m_destination, now) && now.sameFileAs(m_written) && now.size == m_written.size &&
        now.modifiedSeconds == m_written.modifiedSeconds &&
        now.modifiedNanoseconds == m_written.modifiedNanoseconds) {
        return now;
    }
    return m_written;
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    file.write(bytes);
    file.commit();
}

}  // namespace lexmeld
