// Runs the built lexmeld-cli as a process of its own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliRun.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::Lines;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

/// Runs the program with `args`, its output and error streams in files of `dir`.
CliRun RunProgram(const TempDir& dir, const std::vector<std::string>& args) {
    const std::string outPath = (dir / "stdout.txt").string();
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {LEXMELD_CLI_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, LEXMELD_CLI_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << LEXMELD_CLI_PROGRAM;
        return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

// Code page 866 text; converted to Windows-1251 every letter changes.
const std::string kDos = "{1}{}{\x8F\xE0\xA8\xA2\xA5\xE2}\r\n";
const std::string kWin = "{1}{}{\xCF\xF0\xE8\xE2\xE5\xF2}\r\n";
const std::string kEndsInLoneCr = "{1}{}{\x8F\xE0\xA8\xA2\xA5\xE2}\r\n{2}\r";

TEST(CliProgramTest, BatchGoesOnPastAFailingFileAndLeavesIt) {
    TempDir dir;
    std::filesystem::create_directories(dir / "texts" / "b");
    WriteBytes(dir / "texts" / "a.msg", kDos);
    WriteBytes(dir / "texts" / "b" / "bad.msg", kEndsInLoneCr);
    WriteBytes(dir / "texts" / "b" / "c.MSG", kDos);
    WriteBytes(dir / "texts" / "d.msg", kDos);

    const CliRun run =
        RunProgram(dir, {"preprocess", "--convert", "dos866-win1251", (dir / "texts").string()});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // One line naming the file and the reason; no progress bar, as stderr is not a terminal.
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("lexmeld-cli: " + (dir / "texts" / "b" / "bad.msg").string() + ": ", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("CR"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "texts" / "a.msg"), kWin);
    EXPECT_EQ(ReadBytes(dir / "texts" / "b" / "c.MSG"), kWin);
    EXPECT_EQ(ReadBytes(dir / "texts" / "d.msg"), kWin);
    EXPECT_EQ(ReadBytes(dir / "texts" / "b" / "bad.msg"), kEndsInLoneCr);
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir / "texts"), {}), 5);
}

TEST(CliProgramTest, ExitStatusesOfTheProgram) {
    TempDir dir;
    WriteBytes(dir / "a.msg", kDos);
    EXPECT_EQ(RunProgram(dir, {"detect", (dir / "a.msg").string()}).out,
              (dir / "a.msg").string() + "\tDOS866\t1.00\n");
    EXPECT_EQ(RunProgram(dir, {"preprocess", "--replace", "x=1", (dir / "a.msg").string()}).status, 2);
    EXPECT_EQ(RunProgram(dir, {"check", "--help"}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "a.msg"), kDos);
}

}  // namespace
}  // namespace lexmeld
