/*
 * Gathers small pieces in a buffer and passes large ones straight to the descriptor, flushing
 * first so that bytes keep their order. All output goes through writeAll, which turns an error
 * code into a thrown Error. Destruction does not flush, so bytes still buffered then are lost;
 * commit() must come last, as it closes the descriptor.
 */
#include "common/StreamWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/FileStatus.h"
#include "common/Interrupt.h"

namespace lexmeld {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

}  // namespace

StreamWriter::StreamWriter(const std::filesystem::path& path) : m_name(Quoted(path)) {
    for (;;) {
        m_file = FileDescriptor(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (m_file.isOpen()) {
            break;
        }
        // After EINTR the open is tried again, unless Interrupted() says that the wait should end.
        if (errno != EINTR || Interrupted()) {
            ThrowErrno(TrNoop("cannot open %1 for writing: %2"), path, errno);
        }
    }
    // Asks the open descriptor rather than the path, so the answer is about the very file that
    // will be written.
    FileStatus status;
    if (!detail::StatDescriptor(m_file.get(), status)) {
        fail(errno);
    }
    if (status.kind != FileKind::NamedPipe && status.kind != FileKind::Device) {
        throw Error(TrText("cannot write %1: it is %2, not a named pipe or a character device",
                           {m_name, KindName(status.kind)}));
    }
    m_buffer.reserve(kBufferSize);
}

StreamWriter::StreamWriter(FileDescriptor file, std::string name)
    : m_file(std::move(file)), m_name(std::move(name)) {
    m_buffer.reserve(kBufferSize);
}

void StreamWriter::fail(int error) const {
    throw Error(TrText("cannot write %1: %2", {m_name, ErrnoText(error)}));
}

void StreamWriter::writeAll(std::string_view bytes) {
    if (!m_file.isOpen()) {
        fail(EBADF);
    }
    if (const int error = m_file.writeAll(bytes); error != 0) {
        fail(error);
    }
}

void StreamWriter::flush() {
    if (m_buffer.empty()) {
        return;
    }
    // Bytes that failed to go out are not tried again with the next ones.
    try {
        writeAll(m_buffer);
    } catch (...) {
        m_buffer.clear();
        throw;
    }
    m_buffer.clear();
}

void StreamWriter::write(std::string_view bytes) {
    // With 65,000 bytes held, 600 more would make 65,600, above 65,536: the held ones go out and
    // the 600 are buffered.
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        flush();
    }
    // The buffer is empty here: had it held anything, a piece this large would have caused the
    // flush above.
    if (bytes.size() >= kBufferSize) {
        writeAll(bytes);
        return;
    }
    m_buffer.append(bytes);
    // Sends the whole buffer, including the start of a line after the last newline.
    if (m_lineBuffered && bytes.find('\n') != std::string_view::npos) {
        flush();
    }
}

void StreamWriter::copyFrom(FileReader& input) {
    // The blocks below bypass the buffer, so earlier bytes must leave first.
    flush();
    input.readRest([this](std::string_view block) { writeAll(block); });
}

void StreamWriter::commit() {
    flush();
    if (const int error = m_file.close(); error != 0) {
        fail(error);
    }
}

}  // namespace lexmeld
