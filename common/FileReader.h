#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "common/FileDescriptor.h"
#include "common/FileStatus.h"

namespace lexmeld {

enum class FileAccess {
    Read,
    /// Reading, with the right to write checked when the file is opened (for a file that is then
    /// replaced with a new one).
    ReadWrite,
};

/// A regular file open for reading from its start, block by block.
class FileReader {
public:
    /// Opens the regular file at `path` (a link is followed). Throws lexmeld::Error without waiting and
    /// without reading a byte: cannot open "x": <reason> when it is missing or may not be opened (with
    /// ReadWrite: cannot open "x" for writing: <reason>); cannot read "x": it is a named pipe, not a
    /// regular file, for a named pipe, a folder, a device or a socket, which are never opened.
    explicit FileReader(std::filesystem::path path, FileAccess access = FileAccess::Read);

    /// Waits until no other Lexmeld run holds the file, then holds it until the reader is closed: an
    /// advisory lock that every Lexmeld run rewriting a file takes, so that such runs take turns (other
    /// programs do not see it). When another run replaced the file during the wait, the reader opens
    /// the file the path names now. The status is taken afresh once the file is held. Throws
    /// lexmeld::Error as the constructor does, and when a signal ends the wait (see Interrupt.h).
    /// Where the file system has no such locks, returns at once.
    void lockExclusive();
    /// Throws lexmeld::Error ("x" was changed, moved or removed by another program while it was being
    /// read) unless the path still names the file opened, with the same size, modification and change
    /// time: what was read may be torn otherwise.
    void requireUnchanged() const;

    /// Reads the next bytes into `buffer`; 0 only at the end. Throws lexmeld::Error on a read error.
    std::size_t read(void* buffer, std::size_t capacity);
    /// Hands every byte left to read to `take`, a block of 64 KiB at most at a time, then requires the
    /// file unchanged (see requireUnchanged()), so that a copy of a file changed meanwhile fails. Throws
    /// lexmeld::Error, and what `take` throws.
    void readRest(const std::function<void(std::string_view block)>& take);
    /// Reads bytes from `offset` on into `buffer`, leaving the place read() goes on from where it was;
    /// fewer than `capacity` only at the end. Throws lexmeld::Error on a read error.
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t capacity);
    /// Closes the file; read() must not be called after it.
    void close() noexcept { m_file.close(); }

    /// The path as given.
    const std::filesystem::path& path() const { return m_path; }
    /// The file's status when it was opened.
    const FileStatus& status() const { return m_status; }
    /// The length in bytes when the file was opened.
    std::uint64_t size() const { return m_status.size; }

private:
    void open();

    std::filesystem::path m_path;
    FileAccess m_access;
    FileStatus m_status;
    FileDescriptor m_file;
};

/// Every byte of the regular file at `path`, in a string type such as std::string, with room for
/// `spare` more bytes reserved behind them. Throws lexmeld::Error as FileReader does.
template <typename Bytes>
Bytes ReadWholeFile(const std::filesystem::path& path, std::size_t spare = 0) {
    FileReader file(path);
    // The size is a guess: the file may grow or shrink while it is read, so reading goes on until
    // the end; one byte more than expected lets the last read find the end without growing.
    Bytes bytes;
    bytes.resize(static_cast<std::size_t>(file.size()) + std::max<std::size_t>(spare, 1));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const std::size_t got = file.read(bytes.data() + used, bytes.size() - used);
        if (got == 0) {
            break;
        }
        used += got;
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace lexmeld
