/*
 * Checks which paths a FileReader accepts, what its errors say, and that its ways of reading agree
 * on the bytes. The failing cases run through OpenError, which turns a thrown Error into its text
 * and keeps an open that blocks from stalling the whole run. The other tests write known bytes
 * into a fresh folder and compare what comes back, by stream, at an offset or as a whole file.
 */
#include "common/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>

#include "common/Error.h"
#include "tests/support/BoundSocket.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::BoundSocket;
using testing::TempDir;
using testing::WriteBytes;

// The message `open` throws for `path`, or "no error"; fails the test instead of hanging when the open
// waits, and then lets it go by opening the named pipe for writing.
std::string OpenError(const std::function<void()>& open, const std::filesystem::path& pipe) {
    // The async policy forces a thread of its own; a deferred call would run only inside get(),
    // and the time limit could not cut it short. An exception other than Error is kept in the
    // future and thrown again by get().
    auto attempt = std::async(std::launch::async, [&open]() -> std::string {
        try {
            open();
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    });
    if (attempt.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the open waited";
        // Opening a pipe for reading waits for a writer, so this open releases the stuck thread;
        // without it get() would wait forever. With O_NONBLOCK it fails at once when no reader is
        // there, instead of waiting itself.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(writer);
    }
    return attempt.get();
}

TEST(FileReaderTest, RefusesAnythingButARegularFileAtOnce) {
    TempDir dir;
    const auto pipe = dir / "pipe.msg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The target is relative to the link's own folder. The error must name the link as it was
    // given, but the kind of what it points to.
    std::filesystem::create_symlink("pipe.msg", dir / "link.msg");
    std::filesystem::create_directory(dir / "folder.msg");
    const BoundSocket socket(dir / "socket.msg");
    ASSERT_TRUE(socket.bound());

    struct Case {
        std::filesystem::path path;
        const char* kind;
    };
    const Case cases[] = {
        {pipe, "a named pipe"},
        {dir / "link.msg", "a named pipe"},
        {dir / "folder.msg", "a folder"},
        {dir / "socket.msg", "a socket"},
        {"/dev/zero", "a device"},
    };
    // The pipe goes along with each case, though it is opened only after a time-out. A whole read
    // of /dev/zero would never come to an end, so the kind must be checked before reading.
    for (const Case& c : cases) {
        for (const FileAccess access : {FileAccess::Read, FileAccess::ReadWrite}) {
            SCOPED_TRACE(c.path.string() + (access == FileAccess::Read ? " for reading" : " for writing"));
            const std::string expected =
                "cannot read \"" + c.path.string() + "\": it is " + c.kind + ", not a regular file";
            EXPECT_EQ(OpenError([&] { FileReader reader(c.path, access); }, pipe), expected);
            EXPECT_EQ(OpenError([&] { ReadWholeFile<std::string>(c.path); }, pipe), expected);
        }
    }
}

// No pipe is needed, since opening a missing file does not wait. The message says "cannot open"
// here, while a path of the wrong kind gets "cannot read".
TEST(FileReaderTest, MissingFileNamesTheReason) {
    TempDir dir;
    EXPECT_EQ(OpenError([&] { FileReader reader(dir / "none.msg"); }, {}),
              "cannot open \"" + (dir / "none.msg").string() + "\": No such file or directory");
}

// The first read leaves the stream at 3, and the last must go on from there with seven bytes. In
// between, readAt gives what is left when the end is near (offset 8, capacity 5: two bytes) and
// nothing at or past the end.
TEST(FileReaderTest, AReadAtAnOffsetLeavesTheStreamWhereItWas) {
    TempDir dir;
    WriteBytes(dir / "a.msg", "0123456789");
    FileReader reader(dir / "a.msg");
    char head[3];
    ASSERT_EQ(reader.read(head, sizeof head), 3u);
    const struct {
        std::uint64_t offset;
        std::size_t capacity;
        std::string expected;
    } cases[] = {{5, 3, "567"}, {8, 5, "89"}, {10, 4, ""}, {42, 1, ""}, {0, 10, "0123456789"}};
    for (const auto& c : cases) {
        std::string got(c.capacity, '\0');
        got.resize(reader.readAt(c.offset, got.data(), got.size()));
        EXPECT_EQ(got, c.expected) << c.offset;
    }
    char rest[16];
    EXPECT_EQ(std::string(rest, reader.read(rest, sizeof rest)), "3456789");
}

TEST(FileReaderTest, ReadsEveryByteThroughALink) {
    TempDir dir;
    std::string bytes;
    // As 7 is odd, i * 7 runs through all 256 byte values before it repeats, zero included. At
    // 200000 bytes the file needs at least 49 reads of 4096.
    for (int i = 0; bytes.size() < 200000; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    WriteBytes(dir / "a.msg", bytes);
    WriteBytes(dir / "empty.msg", "");
    std::filesystem::create_symlink("a.msg", dir / "link.msg");

    EXPECT_TRUE(ReadWholeFile<std::string>(dir / "link.msg") == bytes);
    EXPECT_EQ(ReadWholeFile<std::string>(dir / "empty.msg"), "");

    FileReader reader(dir / "a.msg");
    EXPECT_EQ(reader.size(), bytes.size());
    std::string streamed;
    char block[4096];
    while (const std::size_t count = reader.read(block, sizeof block)) {
        streamed.append(block, count);
    }
    EXPECT_TRUE(streamed == bytes);
}

TEST(FileReaderTest, AFileTheSystemCannotReadFailsWithTheReasonInEveryWayOfReading) {
    // Linux refuses to read the process's own memory at address 0, which no mapping covers: a real
    // read error of a file that opens.
    const std::filesystem::path unreadable = "/proc/self/mem";
    const std::string expected = "cannot read \"" + unreadable.string() + "\": " + std::strerror(EIO);
    // The message must come from the read, not the open. The system gives this file a size of 0,
    // so ReadWholeFile has to try a read even then, or it would return an empty string with no
    // error.
    const struct {
        const char* way;
        std::function<void()> read;
    } cases[] = {
        {"read", [&] {
             FileReader reader(unreadable);
             char block[16];
             static_cast<void>(reader.read(block, sizeof block));
         }},
        {"readAt", [&] {
             FileReader reader(unreadable);
             char block[16];
             static_cast<void>(reader.readAt(0, block, sizeof block));
         }},
        {"readRest", [&] { FileReader(unreadable).readRest([](std::string_view) {}); }},
        {"ReadWholeFile", [&] { static_cast<void>(ReadWholeFile<std::string>(unreadable)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        EXPECT_EQ(OpenError(c.read, {}), expected);
    }
}

}  // namespace
}  // namespace lexmeld
