#pragma once

#include <string_view>

namespace lexmeld {

/// Owns one open file of the system and closes it when destroyed. Movable, not copyable.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    /// Gives up ownership: the caller closes the returned descriptor.
    int release() noexcept {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    /// Closes the file now; 0, or the errno value of a failed close (which may mean lost writes).
    int close() noexcept;
    /// Writes every byte of `bytes`, going on after a short or interrupted write; 0, or the errno value
    /// of the write that failed. Once a signal is recorded (see Interrupted()) it stops with EINTR, so
    /// that a write waiting on a pipe nobody reads ends too.
    int writeAll(std::string_view bytes) const noexcept;

private:
    int m_fd = -1;
};

}  // namespace lexmeld
