// Other runs and other programs at the same file: Lexmeld's own runs take turns, and a change another
// program makes while a file is read fails the run instead of giving a torn copy or a lost update.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FaultInjection.h"
#include "common/FileReader.h"
#include "common/StreamWriter.h"
#include "preprocess/PreprocessPass.h"
#include "preprocess/SourceFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PassOptions.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ConvertOptions;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteBytes;

// The first two tests let runs compete for one file, and the last slips a foreign change into a
// run that is reading. A reader from OpenSourceFile keeps other runs waiting for as long as it
// lives, and its status is what replaceIfUnchanged holds the file against at the commit. Runs that
// use both therefore follow one another. A program that does neither is noticed instead, and the
// run ends with an Error. The last test crosses the entries of kReadings with those of kChanges.
const PreprocessOptions kToWin1251 = ConvertOptions(CodePageConversion::Dos866ToWin1251);

std::string ReadAll(FileReader& reader) {
    std::string bytes;
    char block[4096];
    // A read of 0 bytes ends the loop.
    while (const std::size_t count = reader.read(block, sizeof block)) {
        bytes.append(block, count);
    }
    return bytes;
}

// One read-change-replace round on a file holding a number, taken the way the in-place pass takes its
// source; false when the commit found the file changed.
bool AddOne(const std::filesystem::path& file) {
    // The reader has to live until the function returns. If it were let go before the commit,
    // another process could read the same number and one of the two additions would be lost.
    FileReader reader = OpenSourceFile(file);
    const long number = std::stol(ReadAll(reader));
    AtomicFile output(file, CommitMode::replaceIfUnchanged(reader.status()));
    output.write(std::to_string(number + 1));
    // A refused commit is the one failure that is counted. An Error from opening, reading or
    // writing goes on to the caller.
    try {
        output.commit();
    } catch (const Error&) {
        return false;
    }
    return true;
}

TEST(ConcurrentChangeTest, RunsRewritingOneFileAtOnceNeverLoseAnUpdate) {
    constexpr int kProcesses = 4;
    constexpr int kRounds = 40;
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
        TempDir dir;
        const auto file = dir / "count.msg";
        WriteBytes(file, "0");
        std::optional<detail::NamedTemporaryFilesOnly> namedOnly;
        if (named) {
            // Set before the children start, so that it holds in them too.
            namedOnly.emplace();
        }
        std::vector<std::future<testing::ChildEnd>> children;
        for (int i = 0; i < kProcesses; ++i) {
            // RunInChild returns when its child has ended, so a thread for each child is needed to
            // have the four running at once.
            children.push_back(std::async(std::launch::async, [&file] {
                return RunInChild([&file] {
                    int refused = 0;
                    for (int round = 0; round < kRounds; ++round) {
                        refused += AddOne(file) ? 0 : 1;
                    }
                    // The count travels as the exit status. It is at most 40, which fits into the
                    // eight bits a status has.
                    return refused;
                });
            }));
        }
        int refused = 0;
        for (auto& child : children) {
            const testing::ChildEnd end = child.get();
            EXPECT_EQ(end.signal, 0);
            refused += end.status;
        }
        // Every round waited for the one before it: none found the file changed, and none was lost.
        EXPECT_EQ(refused, 0);
        // Four processes adding 1 forty times turn 0 into 160. A lost update would leave a smaller
        // number.
        EXPECT_EQ(ReadBytes(file), std::to_string(kProcesses * kRounds));
        EXPECT_EQ(dir.names(), std::vector<std::string>{"count.msg"});
    }
}

TEST(ConcurrentChangeTest, ThePassWaitsForAnotherRunAndThenTakesTheFileThatRunLeft) {
    TempDir dir;
    const auto file = dir / "a.msg";
    WriteBytes(file, "{1}{}{\x80}\r\n");
    // Declared outside the block, because the destructor of a future from std::async waits for its
    // task. If the assertion below leaves the test early, `other` is destroyed first and the pass
    // can finish.
    std::future<void> pass;
    {
        FileReader other = OpenSourceFile(file);
        pass = std::async(std::launch::async, [&file] { PreProcessFile(file, kToWin1251); });
        // Still unfinished after 300 ms, the pass is waiting for `other`.
        ASSERT_EQ(pass.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        AtomicFile otherResult(file, CommitMode::replaceIfUnchanged(other.status()));
        otherResult.write("{1}{}{\x81}\r\n");
        // The new file is in place before `other` lets go at the end of the block. The pass must
        // then work on what is at the path now, not on the file it found when it began to wait.
        otherResult.commit();
    }
    ASSERT_EQ(pass.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Throws again whatever the pass threw in its thread.
    pass.get();
    // 0xC1 comes from the 0x81 of the other run. The first content, 0x80, would have become 0xC0.
    EXPECT_EQ(ReadBytes(file), "{1}{}{\xC1}\r\n");
}

// What another program may do to a file while Lexmeld reads it.
struct Change {
    const char* what;
    void (*apply)(const std::filesystem::path&);
    // Whether a file is still at the path after the change.
    bool remains;
};

const Change kChanges[] = {
    {"rewritten in place with its size and modification time put back",
     [](const std::filesystem::path& p) {
         struct stat before {};
         ::stat(p.c_str(), &before);
         const int fd = ::open(p.c_str(), O_WRONLY);
         // Three bytes replace three, so the size stays the same.
         ASSERT_EQ(::pwrite(fd, "{9}", 3, 0), 3);
         const timespec times[] = {before.st_atim, before.st_mtim};
         // With size and modification time as before, the change still shows in the status change
         // time, which the system updates itself and futimens cannot put back.
         ASSERT_EQ(::futimens(fd, times), 0);
         ::close(fd);
     },
     true},
    {"grown", [](const std::filesystem::path& p) { WriteBytes(p, ReadBytes(p) + "{2}{}{more}\r\n"); }, true},
    {"replaced",
     [](const std::filesystem::path& p) {
         // The path now names another file, while the run still has the old one open.
         WriteBytes(p.string() + ".new", "{9}{}{other}\r\n");
         std::filesystem::rename(p.string() + ".new", p);
     },
     true},
    {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, false},
};

// The ways Lexmeld reads a whole file into another: `change` is called once reading has begun.
struct Reading {
    const char* what;
    std::function<void(const std::filesystem::path& in, const std::filesystem::path& out,
                       const std::function<void()>& change)>
        run;
    // The end of the expected message.
    const char* reason;
};

const Reading kReadings[] = {
    {"backup copy",
     [](const auto& in, const auto& out, const auto& change) {
         // The file is opened before the change and read after it, so the change falls between the
         // two.
         FileReader original(in);
         change();
         AtomicFile copy(out, CommitMode::createOnly());
         copy.takeMetadataFrom(in);
         copy.copyFrom(original);
         copy.commit();
     },
     "while it was being read"},
    {"copy into a stream",
     [](const auto& in, const auto&, const auto& change) {
         FileReader original(in);
         change();
         // This way leaves no file of its own, so `out` is not used.
         StreamWriter stream("/dev/null");
         stream.copyFrom(original);
         stream.commit();
     },
     "while it was being read"},
    {"pass into another file",
     [](const auto& in, const auto& out, const auto& change) {
         PreProcessFileTo(in, out, kToWin1251, [&change](int percent) {
             // The first progress report shows that the run has begun. The test itself makes sure
             // that a repeated 0 does not change the file twice.
             if (percent == 0) {
                 change();
             }
         });
     },
     "while it was being read"},
    {"pass in place",
     [](const auto& in, const auto&, const auto& change) {
         PreProcessFile(in, kToWin1251, [&change](int percent) {
             if (percent == 0) {
                 change();
             }
         });
     },
     "while it was being rewritten; it was left as it is now"},
};

TEST(ConcurrentChangeTest, ASourceChangedWhileItIsReadFailsTheRunAndLeavesNoResult) {
    // Four readings and four changes make 16 runs, each in a fresh folder.
    for (const Reading& reading : kReadings) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(reading.what) + ", source " + change.what);
            TempDir dir;
            const auto in = dir / "in.msg";
            WriteBytes(in, "{1}{}{\x80}\r\n");
            std::string changed;
            bool changedOnce = false;
            try {
                reading.run(in, dir / "out.msg", [&] {
                    if (!changedOnce) {
                        changedOnce = true;
                        change.apply(in);
                        // Read back at once, to show later that the failed run altered nothing of
                        // what the other program left.
                        changed = ReadBytes(in);
                    }
                });
                ADD_FAILURE() << "expected an error";
            } catch (const Error& error) {
                EXPECT_EQ(std::string(error.what()),
                          "\"" + in.string() + "\" was changed, moved or removed by another program " +
                              reading.reason);
            }
            EXPECT_EQ(std::filesystem::exists(in), change.remains);
            EXPECT_EQ(ReadBytes(in), changed);
            // Neither out.msg nor a temporary file may be there.
            EXPECT_EQ(dir.names(),
                      change.remains ? std::vector<std::string>{"in.msg"} : std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace lexmeld
