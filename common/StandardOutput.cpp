#include "common/StandardOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <streambuf>
#include <string_view>

#include "common/Error.h"
#include "common/FileError.h"
#include "common/StreamWriter.h"

namespace lexmeld {
namespace {

const char* const kName = TrNoop("the standard output");

}  // namespace

/// The stream buffer that hands every byte to a StreamWriter at once; the writer does the buffering,
/// and its errors pass through the std::ostream (whose exceptions include badbit) unchanged.
class StandardOutput::Buffer : public std::streambuf {
public:
    Buffer() : m_writer(openStandardOutput(), kName) {
        m_writer.setLineBuffered(::isatty(STDOUT_FILENO) == 1);
    }
    ~Buffer() override {
        try {
            m_writer.flush();
        } catch (const Error&) {  // NOLINT(bugprone-empty-catch)
            // Only finish() can report a failure; here the output is already lost.
        }
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void finish() {
        // Every write to a closed standard output has failed already; with none, nothing was lost.
        if (!m_closed) {
            m_writer.commit();
        }
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char byte = traits_type::to_char_type(c);
            put(std::string_view(&byte, 1));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        put(std::string_view(data, static_cast<std::size_t>(size)));
        return size;
    }
    int sync() override {
        check();
        m_writer.flush();
        return 0;
    }

private:
    /// The standard output's descriptor; when it is closed, /dev/null takes its number and the writer
    /// fails on its first write instead.
    FileDescriptor openStandardOutput() {
        if (::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF) {
            m_closed = true;
            const int placeholder = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (placeholder >= 0 && placeholder != STDOUT_FILENO) {
                ::dup2(placeholder, STDOUT_FILENO);
                ::close(placeholder);
            }
        }
        return FileDescriptor(STDOUT_FILENO);
    }
    void check() const {
        if (m_closed) {
            throw Error(TrText("cannot write %1: %2", {TrText(kName), ErrnoText(EBADF)}));
        }
    }
    void put(std::string_view bytes) {
        if (bytes.empty()) {
            return;
        }
        check();
        m_writer.write(bytes);
    }

    bool m_closed = false;
    StreamWriter m_writer;
};

StandardOutput::StandardOutput() : m_buffer(std::make_unique<Buffer>()), m_stream(m_buffer.get()) {
    m_stream.exceptions(std::ios::badbit);
}

StandardOutput::~StandardOutput() = default;

void StandardOutput::finish() {
    m_buffer->finish();
}

}  // namespace lexmeld
