// Runs and saves under hostile conditions: each must fail clearly (or succeed), leave the source byte
// for byte as it was, and leave no temporary file behind.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "combine/CombineRun.h"
#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FaultInjection.h"
#include "messages/LineBuffer.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PassOptions.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ConvertOptions;
using testing::kHelloDos866;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The tests put an obstacle in the way of the pass or of a buffer's save, such as a full disk, a
// folder without write permission, a changed source or a failing flush. Afterwards they compare
// the source's bytes and the folder's entries with what should be there. MessageText makes sources
// large enough for the progress callback of the pass to strike midway. RunAsNobody and SmallDisk
// create conditions that need root, so the tests using them skip themselves without it. The last
// two tests expect success, with unusual paths and with one huge line.
constexpr uid_t kNobody = 65534;

// Adds numbered records until there are enough bytes, cuts the text to exactly `size` and ends it
// with a line break, so the result has size + 2 bytes. The cut can fall inside a record, which
// leaves the last line incomplete.
std::string MessageText(std::size_t size) {
    std::string text;
    for (int key = 0; text.size() < size; ++key) {
        text += "{" + std::to_string(key) + "}{}{" + kHelloDos866 + " \xac\xa8\xe0}\r\n";
    }
    text.resize(size);
    text += "\r\n";
    return text;
}

const PreprocessOptions kToWin1251 = ConvertOptions(CodePageConversion::Dos866ToWin1251);

// Runs `body` in a child process that has given up root, so that permissions bind; returns its
// exit status (0 for success).
int RunAsNobody(const std::function<int()>& body) {
    const testing::ChildEnd end = testing::RunInChild([&body] {
        // The group has to go first: once setuid has given up root, setgid would be refused. The
        // status 90 keeps a failed switch apart from the 0 and 1 that the bodies return.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            return 90;
        }
        return body();
    });
    return end.status;
}

// Keeps a tmpfs of limited size mounted for as long as the object lives. It is declared after the
// TempDir holding its folder, so it is destroyed first and the mount is gone before the TempDir's
// destructor runs. Copying is ruled out because two objects would unmount the same folder.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at, std::size_t bytes) : m_at(at) {
        std::filesystem::create_directory(at);
        const std::string options = "size=" + std::to_string(bytes);
        // A refused mount does not throw. It is remembered, so that the test can skip itself and
        // the destructor does not unmount what was never mounted.
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) {
            ::umount(m_at.c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::filesystem::path m_at;
    bool m_mounted = false;
};

TEST(FaultInjectionTest, FullDiskFailsThePassAndTheSave) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs to fill needs root";
    }
    TempDir dir;
    SmallDisk disk(dir / "disk", 256 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << "this system refused to mount a tmpfs: " << std::strerror(errno);
    }
    const auto source = dir / "disk" / "big.msg";
    // The source takes 163842 of the disk's 262144 bytes. Less than 96 KiB stay free, so a second
    // file of the same size cannot fit beside it.
    const std::string original = MessageText(160 * 1024);
    WriteBytes(source, original);

    EXPECT_THROW(PreProcessFile(source, kToWin1251), Error);
    EXPECT_EQ(ReadBytes(source), original);

    LineBuffer buffer;
    buffer.loadFromFile(source);
    EXPECT_THROW(buffer.saveToFile(source), Error);
    EXPECT_THROW(buffer.saveToFile(dir / "disk" / "combined.msg"), Error);
    EXPECT_EQ(ReadBytes(source), original);
    // Counts the entries on the disk. The source alone may be left: neither a temporary file nor
    // combined.msg.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "disk"), {}), 1);
}

TEST(FaultInjectionTest, FolderTurningReadOnlyDuringThePassLeavesTheSource) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "switching to an unprivileged user needs root";
    }
    TempDir dir;
    const auto folder = dir / "work";
    std::filesystem::create_directory(folder);
    const auto source = folder / "a.msg";
    const std::string original = MessageText(512 * 1024);
    WriteBytes(source, original);
    // The child changes the folder's mode while running as kNobody, and without root just the
    // owner may do that.
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(source.c_str(), kNobody, kNobody), 0);
    // kNobody also has to pass through the TempDir above the folder to reach the source.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);

    const int status = RunAsNobody([&] {
        try {
            PreProcessFile(source, kToWin1251, [&](int percent) {
                // Without write permission on the folder, no entry can be created, renamed or
                // removed there, so the result cannot take the source's place. The callback has to
                // report exactly 50, or the folder stays writable and the child returns 1.
                if (percent == 50) {
                    ::chmod(folder.c_str(), 0555);
                }
            });
        } catch (const Error&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "the pass should fail once the folder is read-only";
    EXPECT_EQ(ReadBytes(source), original);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // Saving into a folder that is read-only from the start fails the same clean way.
    ::chmod(folder.c_str(), 0555);
    // Root ignores a missing write bit, so this save also has to run as kNobody.
    const int saveStatus = RunAsNobody([&] {
        LineBuffer buffer;
        buffer.add("{1}{}{x}");
        try {
            buffer.saveToFile(folder / "out.msg");
        } catch (const Error&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(saveStatus, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.msg"));
}

TEST(FaultInjectionTest, SourceRemovedOrReplacedDuringThePassIsNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        // Whether a file should be at the source's path after the failed pass.
        bool exists;
    };
    const Case cases[] = {
        {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, false},
        {"replaced",
         [](const std::filesystem::path& p) {
             // Renaming puts a different file at the path, whereas the last case writes to the
             // path directly.
             WriteBytes(p.string() + ".new", "{1}{}{newer work}\r\n");
             std::filesystem::rename(p.string() + ".new", p);
         },
         true},
        {"rewritten", [](const std::filesystem::path& p) { WriteBytes(p, "{1}{}{newer work}\r\n"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto source = dir / "a.msg";
        WriteBytes(source, MessageText(256 * 1024));
        bool changed = false;
        EXPECT_THROW(PreProcessFile(source, kToWin1251,
                                    [&](int percent) {
                                        // The flag limits the change to one time, even if 40 is
                                        // reported again.
                                        if (percent == 40 && !changed) {
                                            changed = true;
                                            c.change(source);
                                        }
                                    }),
                     Error);
        ASSERT_TRUE(changed);
        EXPECT_EQ(std::filesystem::exists(source), c.exists);
        if (c.exists) {
            // The newer bytes have to survive, not a conversion of the older ones.
            EXPECT_EQ(ReadBytes(source), "{1}{}{newer work}\r\n");
        }
        // After a removal the folder has to stay empty: the pass may not bring the source back.
        EXPECT_EQ(dir.names().size(), c.exists ? 1u : 0u);
    }
}

TEST(FaultInjectionTest, FolderInPlaceOfAFileFailsCleanly) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.msg");
    EXPECT_THROW(PreProcessFile(dir / "folder.msg", kToWin1251), Error);
    LineBuffer buffer;
    buffer.add("{1}{}{x}");
    EXPECT_THROW(buffer.saveToFile(dir / "folder.msg"), Error);
    EXPECT_THROW(buffer.loadFromFile(dir / "folder.msg"), Error);
    // The failed load did not empty the buffer; the line added above is still in it.
    EXPECT_EQ(buffer.count(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.msg"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"folder.msg"});
}

TEST(FaultInjectionTest, NamedPipeInPlaceOfAFileFailsAtOnce) {
    TempDir dir;
    const auto pipe = dir / "pipe.msg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // One text fits all three calls, because the pipe is what they read from, even where the
    // result goes to out.msg.
    const std::string expected =
        "cannot read \"" + pipe.string() + "\": it is a named pipe, not a regular file";
    auto messageOf = [](const std::function<void()>& run) -> std::string {
        try {
            run();
        } catch (const Error& error) {
            return error.what();
        }
        // A run that succeeds gives this text, so it shows up below as a mismatch.
        return "no error";
    };
    LineBuffer buffer;
    buffer.add("{1}{}{x}");
    // Waiting for a writer would freeze the window for good; the alarm ends a test that waits.
    ::alarm(60);
    EXPECT_EQ(messageOf([&] { PreProcessFile(pipe, kToWin1251); }), expected);
    EXPECT_EQ(messageOf([&] { PreProcessFileTo(pipe, dir / "out.msg", kToWin1251); }), expected);
    EXPECT_EQ(messageOf([&] { buffer.loadFromFile(pipe); }), expected);
    ::alarm(0);
    EXPECT_EQ(buffer.count(), 1u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"pipe.msg"});
}

TEST(FaultInjectionTest, FailingFlushFailsThePassAndTheSave) {
    TempDir dir;
    const auto source = dir / "a.msg";
    const std::string original = MessageText(100 * 1024);
    WriteBytes(source, original);
    LineBuffer buffer;
    buffer.loadFromFile(source);

    // Created after the source is written and loaded, so the set-up is not affected. It lives
    // until the test ends, and all four writes below meet it.
    const detail::FailingFlush failing(EIO);
    EXPECT_THROW(PreProcessFile(source, kToWin1251), Error);
    EXPECT_THROW(PreProcessFileTo(source, dir / "out.msg", kToWin1251), Error);
    EXPECT_THROW(buffer.saveToFile(source), Error);
    EXPECT_THROW(buffer.saveToFile(dir / "combined.msg"), Error);

    EXPECT_EQ(ReadBytes(source), original);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
}

TEST(FaultInjectionTest, NonAsciiAndSpacesInPathsWork) {
    TempDir dir;
    const std::filesystem::path folder = dir / "\xd0\xbf\xd0\xb5\xd1\x80\xd0\xb5\xd0\xb2\xd0\xbe\xd0\xb4 2026";
    std::filesystem::create_directory(folder);
    const auto source = folder / "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb 1.msg";
    WriteBytes(source, "{1}{}{\x80}\r\n");
    PreProcessFile(source, kToWin1251);
    // Both bytes are the same capital letter: 0x80 in code page 866 and 0xC0 in Windows-1251.
    EXPECT_EQ(ReadBytes(source), "{1}{}{\xc0}\r\n");

    LineBuffer first;
    first.loadFromFile(source);
    LineBuffer second;
    LineBuffer output;
    CombineBuffers(first, second, output, CombineOptions{});
    output.saveToFile(folder / "combined file.msg");
    // The second buffer is empty, so the line of the first appears twice: once behind a # and once
    // as it is.
    EXPECT_EQ(ReadBytes(folder / "combined file.msg"), "#{1}{}{\xc0}\r\n{1}{}{\xc0}\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

TEST(FaultInjectionTest, HundredMebibyteLineWithoutBreak) {
    TempDir dir;
    const auto source = dir / "long.msg";
    std::string line = "{1}{}{";
    // Fills the line up to 104857600 bytes after the six of its prefix. The conversion maps byte
    // to byte, so the size has to stay the same.
    line.resize(100u << 20, '\x80');
    WriteBytes(source, line);

    PreProcessFile(source, kToWin1251);
    const std::string converted = ReadBytes(source);
    ASSERT_EQ(converted.size(), line.size());
    EXPECT_EQ(converted.substr(0, 6), "{1}{}{");
    // Finding nothing else from position 6 on shows that no byte was skipped, not even where two
    // blocks meet.
    EXPECT_EQ(converted.find_first_not_of('\xc0', 6), std::string::npos);

    LineBuffer buffer;
    buffer.loadFromFile(source);
    ASSERT_EQ(buffer.count(), 1u);
    EXPECT_EQ(buffer.line(0).size(), line.size());
    buffer.saveToFile(dir / "copy.msg");
    // The source has no line break, but saving ends the line with one: 104857602 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "copy.msg"), line.size() + 2);
}

}  // namespace
}  // namespace lexmeld
