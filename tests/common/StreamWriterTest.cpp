/*
 * Sends text, a file's contents and more text through one StreamWriter into a pipe, and checks
 * that the other end receives them in that order.
 */
#include "common/StreamWriter.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/FileReader.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::TempDir;
using testing::WriteBytes;

/// Everything left to read from `fd`, which is then closed.
std::string ReadAll(int fd) {
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (ssize_t got = 0; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

TEST(StreamWriterTest, BytesWrittenAndBytesCopiedGoOutInTheirOrder) {
    TempDir dir;
    WriteBytes(dir / "body.msg", "{2}{}{body}\r\n");
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe(ends.data()), 0);

    StreamWriter writer(FileDescriptor(ends[1]), "a pipe");
    writer.write("{1}{}{head}\r\n");
    FileReader body(dir / "body.msg");
    writer.copyFrom(body);
    writer.write("{3}{}{tail}\r\n");
    // ReadAll stops only when the write end is closed, and the writer is still in scope then, so
    // commit has to close it. The 39 bytes fit in the pipe's buffer, so writing first does not
    // block.
    writer.commit();

    EXPECT_EQ(ReadAll(ends[0]), "{1}{}{head}\r\n{2}{}{body}\r\n{3}{}{tail}\r\n");
}

}  // namespace
}  // namespace lexmeld
