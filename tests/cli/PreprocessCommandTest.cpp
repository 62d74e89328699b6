
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/PreprocessPass.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::Lines;
using testing::ReadBytes;
using testing::RunCliWith;
using testing::TempDir;
using testing::WriteBytes;

// Code page 866 text with a continuation line; --convert dos866-win1251 changes every letter.
const std::string kSource = "{1}{}{\x8F\xE0\xA8\xA2\xA5\xE2}\r\n more\r\n";
const std::string kConverted = "{1}{}{\xCF\xF0\xE8\xE2\xE5\xF2} more\r\n";
const std::string kEndsInLoneCr = "{1}{}{\x8F\xE0\xA8}\r\n{2}\r";

class PreprocessCommandTest : public testing::CliFolderTest {};

TEST_F(PreprocessCommandTest, OutputGetsTheInPlaceResultAndTheInputStays) {
    write("in.msg", kSource);
    ::chmod(path("in.msg").c_str(), 0444);
    const CliRun run =
        RunCliWith({"preprocess", "--convert", "dos866-win1251", "-o", path("out.msg"), path("in.msg")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("in.msg"), kSource);
    EXPECT_EQ(read("out.msg"), kConverted);
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"in.msg", "out.msg"}));
}

TEST_F(PreprocessCommandTest, OutputOfAFailingInputIsNeverWritten) {
    write("in.msg", kEndsInLoneCr);
    write("out.msg", "older result");
    const CliRun run = RunCliWith({"preprocess", "-o", path("out.msg"), path("in.msg")});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("lexmeld-cli: " + path("in.msg") + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\"" + path("in.msg") + "\" ends with a lone CR"), std::string::npos) << run.err;
    EXPECT_EQ(read("in.msg"), kEndsInLoneCr);
    EXPECT_EQ(read("out.msg"), "older result");
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"in.msg", "out.msg"}));
}

TEST_F(PreprocessCommandTest, BackupKeepsTheOriginalWithItsPermissions) {
    write("a.msg", kSource);
    ::chmod(path("a.msg").c_str(), 0640);
    const CliRun run = RunCliWith({"preprocess", "--backup", "--convert", "dos866-win1251", path("a.msg")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("a.msg"), kConverted);
    EXPECT_EQ(read("a.msg.bak"), kSource);
    struct stat info {};
    ASSERT_EQ(::stat(path("a.msg.bak").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"a.msg", "a.msg.bak"}));
}

TEST_F(PreprocessCommandTest, BackupNeverOverwritesAnOlderBackup) {
    write("a.msg", kSource);
    write("a.msg.bak", "the first original");
    const CliRun run = RunCliWith({"preprocess", "--backup", "--convert", "dos866-win1251", path("a.msg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a.msg.bak\" already exists"), std::string::npos) << run.err;
    EXPECT_EQ(read("a.msg"), kSource);
    EXPECT_EQ(read("a.msg.bak"), "the first original");
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"a.msg", "a.msg.bak"}));
}

TEST_F(PreprocessCommandTest, BackupGoesAgainWhenThePassFails) {
    write("a.msg", kEndsInLoneCr);
    const CliRun run = RunCliWith({"preprocess", "--backup", path("a.msg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read("a.msg"), kEndsInLoneCr);
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"a.msg"});
}

TEST_F(PreprocessCommandTest, FolderIsWalkedForMessageFilesOnly) {
    write("texts/a.msg", kSource);
    write("texts/sub/deeper/b.MSG", kSource);
    write("texts/sub/c.Msg", kSource);
    write("texts/readme.txt", kSource);
    write("texts/d.msg.bak", kSource);
    write("elsewhere/linked.msg", kSource);
    std::filesystem::create_directory_symlink(m_dir / "elsewhere", m_dir / "texts" / "link");
    std::filesystem::create_symlink(m_dir / "elsewhere" / "linked.msg", m_dir / "texts" / "e.msg");

    // The folder and a file in it: that file is converted once, not twice.
    const CliRun run =
        RunCliWith({"preprocess", "--convert", "dos866-win1251", path("texts"), path("texts/a.msg")});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    for (const char* converted : {"texts/a.msg", "texts/sub/deeper/b.MSG", "texts/sub/c.Msg"}) {
        EXPECT_EQ(read(converted), kConverted) << converted;
    }
    for (const char* untouched : {"texts/readme.txt", "texts/d.msg.bak", "elsewhere/linked.msg"}) {
        EXPECT_EQ(read(untouched), kSource) << untouched;
    }
}

TEST_F(PreprocessCommandTest, FolderWithoutMessageFilesIsANote) {
    write("texts/readme.txt", kSource);
    const CliRun run = RunCliWith({"preprocess", path("texts")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "lexmeld-cli: note: no *.msg files in " + path("texts") + "\n");
    EXPECT_EQ(RunCliWith({"preprocess", "--quiet", path("texts")}).err, "");
}

}  // namespace
}  // namespace lexmeld
