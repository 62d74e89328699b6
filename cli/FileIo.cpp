/*
 * Moves whole files between disk and memory in blocks; a failed read, write or rename is thrown as
 * an Error that names the file. ReadFileBytes, CopyFileAtomically and ScratchFile::fillFrom all
 * read through InputFile, which hands each block to a callback that appends or writes it. A
 * ScratchFile is created, filled once and then published, and its destructor removes whatever
 * scratch name is left.
 */
#include "cli/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Error.h"

namespace lexmeld::cli {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw Error(what + " " + Quoted(path) + ": " + ErrnoText(error));
}

/// A file open for reading, closed at the end of the scope.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path) : m_path(path) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) {
            Fail("cannot open", path, errno);
        }
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) {
            Fail("cannot read", path, errno);
        }
        // Opening a folder read-only succeeds on Linux, so without this check the failure would
        // come later, from the first read.
        if (S_ISDIR(info.st_mode)) {
            throw Error("cannot read " + Quoted(path) + ": it is a folder, not a file");
        }
        m_mode = static_cast<mode_t>(info.st_mode & 07777);
    }
    ~InputFile() { ::close(m_fd); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// Calls `sink` with each block of the file, in order.
    template <typename Sink>
    void readAll(Sink&& sink) {
        // The view given to the sink points into this block, which the next read overwrites, so a
        // sink must copy or write the bytes before it returns.
        std::vector<char> block(kBlockSize);
        for (;;) {
            const ssize_t count = ::read(m_fd, block.data(), block.size());
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Fail("cannot read", m_path, errno);
            }
            if (count == 0) {
                return;
            }
            sink(std::string_view(block.data(), static_cast<std::size_t>(count)));
        }
    }

    mode_t mode() const { return m_mode; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    mode_t m_mode = 0;
};

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
    InputFile file(path);
    std::string bytes;
    file.readAll([&bytes](std::string_view block) { bytes.append(block); });
    return bytes;
}

std::uintmax_t FileSizeOrZero(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

void CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target) {
    InputFile input(source);
    AtomicFile output(target);
    input.readAll([&output](std::string_view block) { output.write(block); });
    output.commit();
}

ScratchFile::ScratchFile(const std::filesystem::path& neighbour) {
    // The scratch file shares its neighbour's folder because neither a rename nor a hard link can
    // cross file systems. A bare name such as a.msg has an empty parent path, which becomes the
    // current folder.
    const std::filesystem::path folder = neighbour.parent_path().empty() ? "." : neighbour.parent_path();
    std::string pattern = (folder / ("." + neighbour.filename().string() + ".lexmeld-cli-XXXXXX")).string();
    // mkostemp replaces the six X in place, so the pattern then holds the real name. The file is
    // created for its owner alone, which is why OwnerOnly needs no step in fillFrom.
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        Fail("cannot create a temporary file beside", neighbour, errno);
    }
    m_path = pattern;
}

ScratchFile::~ScratchFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_path.empty()) {
        ::unlink(m_path.c_str());
    }
}

void ScratchFile::fillFrom(const std::filesystem::path& source, Permissions permissions) {
    InputFile input(source);
    input.readAll([this](std::string_view block) {
        // A write may take just part of the block: if 40000 of 65536 bytes go out, the next turn
        // writes the remaining 25536.
        while (!block.empty()) {
            const ssize_t written = ::write(m_fd, block.data(), block.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Fail("cannot write", m_path, errno);
            }
            block.remove_prefix(static_cast<std::size_t>(written));
        }
    });
    if (permissions == Permissions::Source && ::fchmod(m_fd, input.mode()) != 0) {
        Fail("cannot set the permissions of", m_path, errno);
    }
    if (::fsync(m_fd) != 0) {
        Fail("cannot write", m_path, errno);
    }
    // The descriptor is forgotten before the close because Linux releases it even when close
    // reports an error; a second close in the destructor could hit a descriptor opened since.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        Fail("cannot write", m_path, errno);
    }
}

void ScratchFile::publishAs(const std::filesystem::path& target) {
    // RENAME_NOREPLACE names the file in one step; where the file system lacks it, a hard link does
    // the same, and the scratch name is removed by the destructor.
    if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        // After the rename the scratch name is gone, so the destructor must find nothing to
        // unlink.
        m_path.clear();
        return;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        if (::link(m_path.c_str(), target.c_str()) == 0) {
            return;
        }
        error = errno;
    }
    if (error == EEXIST) {
        throw Error(Quoted(target) + " already exists");
    }
    Fail("cannot create", target, error);
}

}  // namespace lexmeld::cli
