// SIGINT and SIGTERM in the middle of a write: nothing partial remains, and a batch can stop between
// files with the file at hand left as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FaultInjection.h"
#include "common/FileReader.h"
#include "common/Interrupt.h"
#include "common/StreamWriter.h"
#include "preprocess/PreprocessPass.h"
#include "preprocess/SourceFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PassOptions.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::ChildEnd;
using testing::ConvertOptions;
using testing::kHelloDos866;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteBytes;

// Signals are sent to child processes, because some of them end the process that gets them; the
// tests then look at how the child ended and at its folder. While an InterruptHandling lives,
// EndAtOnce lets the first signal end the process. StopBetweenFiles just records the first, so
// that the work at hand fails with an Error and Interrupted() turns true, and a second signal ends
// the process. The tests take up an unfinished write, a loop over several files and a blocked wait
// in turn.
const PreprocessOptions kToWin1251 = ConvertOptions(CodePageConversion::Dos866ToWin1251);

// A message file of a few blocks, so that a signal at the start of a run comes before its last write.
std::string Messages() {
    std::string text;
    // Adds whole records until there are at least 307200 bytes. That is also more than the 204800
    // the first test writes before its signal.
    for (int key = 0; text.size() < 300 * 1024; ++key) {
        text += "{" + std::to_string(key) + "}{}{" + kHelloDos866 + "}\r\n";
    }
    return text;
}

TEST(InterruptTest, ASignalThatEndsTheProcessLeavesNoPartialFile) {
    struct Case {
        const char* what;
        InterruptMode mode;
        std::vector<int> signals;
    };
    const Case cases[] = {
        {"SIGINT", InterruptMode::EndAtOnce, {SIGINT}},
        {"SIGTERM", InterruptMode::EndAtOnce, {SIGTERM}},
        {"a second SIGINT while a batch stops", InterruptMode::StopBetweenFiles, {SIGINT, SIGINT}},
        {"SIGTERM after SIGINT while a batch stops", InterruptMode::StopBetweenFiles, {SIGINT, SIGTERM}},
    };
    const std::string original = Messages();
    for (const Case& c : cases) {
        // An unnamed temporary file vanishes with its process, but a named one has to be removed
        // before the process ends, so both kinds are tried.
        for (const bool named : {false, true}) {
            for (const bool backup : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (named ? ", named" : ", unnamed") + " temporary file, " +
                             (backup ? "new backup" : "replacing the file"));
                TempDir dir;
                WriteBytes(dir / "a.msg", original);
                const ChildEnd end = RunInChild([&] {
                    std::optional<detail::NamedTemporaryFilesOnly> namedOnly;
                    if (named) {
                        namedOnly.emplace();
                    }
                    // In force before the temporary file exists, so the signals find it active
                    // whatever the write has reached.
                    const InterruptHandling handling(c.mode);
                    // A backup must not exist yet, while a replacement works on the file that is
                    // there.
                    AtomicFile file(backup ? dir / "a.msg.bak" : dir / "a.msg",
                                    backup ? CommitMode::createOnly() : CommitMode::replace());
                    // Writes part of the content and never commits, so the signal finds an
                    // unfinished temporary file.
                    file.write(original.substr(0, 200 * 1024));
                    for (const int signal : c.signals) {
                        ::raise(signal);
                    }
                    // Reached if the signals did not end the process; the check of end.signal then
                    // fails.
                    return 0;
                });
                // The child has to die of the signal itself, not exit with a code. Where two are
                // raised, the second is the one that ends it.
                EXPECT_EQ(end.signal, c.signals.back());
                EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
                EXPECT_EQ(ReadBytes(dir / "a.msg"), original);
            }
        }
    }
}

TEST(InterruptTest, ABatchStopsBetweenFilesWithTheFileAtHandLeftAsItWas) {
    // The ways a batch works on a file; each raises the signal once its run has begun.
    struct Way {
        const char* what;
        void (*run)(const std::filesystem::path& file, bool signalNow);
        const char* result;  // what a finished run leaves beside a.msg, or nullptr
    };
    const Way ways[] = {
        {"pass in place",
         [](const std::filesystem::path& file, bool signalNow) {
             PreProcessFile(file, kToWin1251, [signalNow](int percent) {
                 // At the first report the run has opened its source but has not put a result in
                 // place.
                 if (signalNow && percent == 0) {
                     ::raise(SIGINT);
                 }
             });
         },
         nullptr},
        {"pass into another file",
         [](const std::filesystem::path& file, bool signalNow) {
             PreProcessFileTo(file, file.string() + ".out", kToWin1251, [signalNow](int percent) {
                 if (signalNow && percent == 0) {
                     ::raise(SIGTERM);
                 }
             });
         },
         ".out"},
        {"backup copy",
         [](const std::filesystem::path& file, bool signalNow) {
             FileReader original(file);
             AtomicFile copy(file.string() + ".bak", CommitMode::createOnly());
             // Raised with the copy open and still empty, so the Error has to come from the
             // copying or the commit.
             if (signalNow) {
                 ::raise(SIGINT);
             }
             copy.copyFrom(original);
             copy.commit();
         },
         ".bak"},
    };
    const std::string original = Messages();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        TempDir dir;
        const std::vector<std::string> names = {"1.msg", "2.msg", "3.msg"};
        for (const std::string& name : names) {
            WriteBytes(dir / name, original);
        }
        // The child reports how many files it finished, or 100 + the step where the batch went wrong.
        const ChildEnd end = RunInChild([&] {
            const InterruptHandling handling(InterruptMode::StopBetweenFiles);
            int done = 0;
            // Asked before each file, so the third is not started once the signal has come during
            // the second.
            for (std::size_t i = 0; i < names.size() && !Interrupted(); ++i) {
                try {
                    // The second file gets the signal. The first brings `done` to 1, the second
                    // throws before the increment, and the loop ends, so the child returns 1.
                    way.run(dir / names[i], i == 1);
                    ++done;
                } catch (const Error&) {
                    // An Error without a signal is a real failure, not the stop this test is
                    // about.
                    if (!Interrupted()) {
                        return 101;
                    }
                }
            }
            // 102 means that the loop ended with no signal on record.
            return InterruptSignal() == 0 ? 102 : done;
        });
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.status, 1);
        std::vector<std::string> expected = names;
        if (way.result != nullptr) {
            // Just the first file has a result beside it; the interrupted second one must leave
            // none.
            expected.push_back(std::string("1.msg") + way.result);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.names(), expected);
        // Exactly one of the two may be true: the in-place pass has changed 1.msg, and the other
        // ways have left it as it was.
        EXPECT_NE(ReadBytes(dir / "1.msg") == original, way.result == nullptr);
        EXPECT_EQ(ReadBytes(dir / "2.msg"), original);
        EXPECT_EQ(ReadBytes(dir / "3.msg"), original);
    }
}

TEST(InterruptTest, ASignalCutsAWaitShort) {
    struct Case {
        const char* what;
        void (*wait)(const std::filesystem::path& folder);
    };
    const Case cases[] = {
        {"for another run's lock",
         [](const std::filesystem::path& folder) { PreProcessFile(folder / "a.msg", kToWin1251); }},
        {"for a reader of a named pipe",
         [](const std::filesystem::path& folder) {
             // Nothing opens the pipe for reading, so the writer has to wait.
             StreamWriter pipe(folder / "pipe");
             pipe.write("x");
             pipe.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir / "a.msg", "{1}{}{\x80}\r\n");
        ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
        // Held by the parent until the case ends, so the pass in the child does not get its turn.
        const FileReader otherRun = OpenSourceFile(dir / "a.msg");

        const pid_t child = testing::StartChild([&] {
            const InterruptHandling handling(InterruptMode::StopBetweenFiles);
            try {
                c.wait(dir.path());
            } catch (const Error&) {
                // An Error counts as right if the signal has arrived. 101 is an Error for another
                // reason, and 102 a wait that ended without one.
                return Interrupted() ? 0 : 101;
            }
            return 102;
        });
        // Gives the child time to set up its handling and begin to wait. A signal before that
        // would end it, and end.signal would not be 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(child, SIGINT);
        const ChildEnd end = testing::WaitForChild(child, std::chrono::seconds(10));
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(ReadBytes(dir / "a.msg"), "{1}{}{\x80}\r\n");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.msg", "pipe"}));
    }
}

}  // namespace
}  // namespace lexmeld
