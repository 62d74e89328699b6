/*
 * Opens a regular file, checks its kind before and after the open, and reads it in blocks or at an
 * offset. The status taken at opening, or afresh once the lock is held, is the reference that
 * requireUnchanged() later compares the path with. A caller that wants the lock takes it before
 * reading, since lockExclusive() may switch to another file and start again at its beginning.
 */
#include "common/FileReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileStatus.h"
#include "common/Interrupt.h"

namespace lexmeld {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

}  // namespace

FileReader::FileReader(std::filesystem::path path, FileAccess access)
    : m_path(std::move(path)), m_access(access) {
    open();
}

void FileReader::open() {
    // Looked at before it is opened: opening a named pipe waits for a writer, and opening a device may
    // do something of its own.
    m_status = RegularFileStatus(m_path);
    // O_NONBLOCK in case something else takes the name in between: the open then returns at once and
    // the second look refuses it.
    const int mode = m_access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY;
    m_file = FileDescriptor(::open(m_path.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!m_file.isOpen()) {
        ThrowErrno(m_access == FileAccess::ReadWrite ? TrNoop("cannot open %1 for writing: %2")
                                                     : TrNoop("cannot open %1: %2"),
                   m_path, errno);
    }
    // The name may have passed to another file since the first look, so the status kept is that of
    // the file really opened.
    if (!detail::StatDescriptor(m_file.get(), m_status)) {
        ThrowErrno(TrNoop("cannot read %1: %2"), m_path, errno);
    }
    detail::RequireRegular(m_path, m_status);
    // Non-blocking mode was needed for the open alone; the other flags are put back as they were
    // read.
    const int flags = ::fcntl(m_file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(m_file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ThrowErrno(TrNoop("cannot read %1: %2"), m_path, errno);
    }
}

void FileReader::lockExclusive() {
    for (;;) {
        if (::flock(m_file.get(), LOCK_EX) != 0) {
            // A recorded signal falls through to the throw below, which ends the wait; other
            // interruptions just wait again.
            if (errno == EINTR && !Interrupted()) {
                continue;
            }
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) {
                return;
            }
            ThrowErrno(TrNoop("cannot lock %1: %2"), m_path, errno);
        }
        // The lock belongs to the opened file, not to its name. If this run waited on inode 10 and
        // the path now names inode 11, holding 10 guards nothing, so 11 is opened and locked in
        // the next round.
        FileStatus held;
        FileStatus named;
        if (!detail::StatDescriptor(m_file.get(), held)) {
            ThrowErrno(TrNoop("cannot read %1: %2"), m_path, errno);
        }
        if (!detail::StatPath(m_path, named)) {
            ThrowErrno(TrNoop("cannot open %1: %2"), m_path, errno);
        }
        if (named.sameFileAs(held)) {
            m_status = held;
            return;
        }
        // The run that held the file put a new one in its place: that one is the file to read now.
        m_file.close();
        open();
    }
}

void FileReader::requireUnchanged() const {
    FileStatus now;
    // Looks the path up again instead of asking the descriptor, which would still show the old
    // file after a replacement.
    if (!detail::StatPath(m_path, now) || !now.sameVersionAs(m_status)) {
        throw Error(TrText("%1 was changed, moved or removed by another program while it was being read",
                           {Quoted(m_path)}));
    }
}

std::size_t FileReader::read(void* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t count = ::read(m_file.get(), buffer, capacity);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            ThrowErrno(TrNoop("cannot read %1: %2"), m_path, errno);
        }
    }
}

void FileReader::readRest(const std::function<void(std::string_view block)>& take) {
    std::string block(kBlockSize, '\0');
    while (const std::size_t count = read(block.data(), block.size())) {
        take(std::string_view(block.data(), count));
    }
    // Checked only after the last block, so `take` has already received everything when this
    // throws.
    requireUnchanged();
}

std::size_t FileReader::readAt(std::uint64_t offset, void* buffer, std::size_t capacity) {
    std::size_t got = 0;
    while (got < capacity) {
        // A short read goes on behind what it got: with 60 of 100 bytes read, the next call asks
        // for 40 at offset + 60.
        const ssize_t count = ::pread(m_file.get(), static_cast<char*>(buffer) + got, capacity - got,
                                      static_cast<off_t>(offset + got));
        if (count == 0) {
            break;
        }
        if (count > 0) {
            got += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            ThrowErrno(TrNoop("cannot read %1: %2"), m_path, errno);
        }
    }
    return got;
}

}  // namespace lexmeld
