
/*
 * Runs the combine command over small folder trees and checks the files it writes, its exit status
 * and its error text. Each expected output holds the first folder's record behind "#", then the
 * second folder's record with the same number. The cases vary the second folder: partly matching,
 * not given, or absent from the disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::ReadBytes;
using testing::RunCliWith;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteBytes;

class CombineCommandTest : public testing::CliFolderTest {};

TEST_F(CombineCommandTest, FoldersArePairedByRelativePath) {
    write("en/menu.msg", "{1}{}{Start}\r\n");
    write("en/sub/talk.MSG", "{7}{}{Hi}\r\n");
    write("en/alone.msg", "{9}{}{Lonely}\r\n");
    write("ru/menu.msg", "{1}{}{Nachat}\r\n");
    write("ru/sub/talk.MSG", "{7}{}{Privet}\r\n");
    write("ru/extra.msg", "{5}{}{Lishnee}\r\n");

    const CliRun run = RunCliWith({"combine", path("en"), path("ru"), "-o", path("out/both")});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("out/both/menu.msg"), "#{1}{}{Start}\r\n{1}{}{Nachat}\r\n");
    EXPECT_EQ(read("out/both/sub/talk.MSG"), "#{7}{}{Hi}\r\n{7}{}{Privet}\r\n");
    // Without a partner a file is paired with itself, and a note says so.
    EXPECT_EQ(read("out/both/alone.msg"), "#{9}{}{Lonely}\r\n{9}{}{Lonely}\r\n");
    // The whole list is compared, so ru/extra.msg, which has no partner in the first folder, must
    // be passed over without a note.
    EXPECT_EQ(SplitLines(run.err),
              std::vector<std::string>{"lexmeld-cli: note: " + path("ru/alone.msg") + " does not exist; " +
                                       path("en/alone.msg") + " is paired with itself"});
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "both" / "extra.msg"));
}

TEST_F(CombineCommandTest, FolderWithoutSecondPairsEveryFileWithItselfQuietly) {
    write("en/menu.msg", "{1}{}{Start}\r\n");
    // No second folder is named here, so pairing a file with itself is no surprise and must not
    // cause a note.
    const CliRun run = RunCliWith({"combine", path("en"), "-o", path("out")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read("out/menu.msg"), "#{1}{}{Start}\r\n{1}{}{Start}\r\n");
}

TEST_F(CombineCommandTest, FailedPairLeavesNoOutputNorFolderAndTheOthersAreDone) {
    write("en/a.msg", "{1}{}{A}\r\n");
    write("en/sub/empty.msg", "");
    write("en/z.msg", "{2}{}{Z}\r\n");
    write("ru/sub/empty.msg", "");

    // a.msg and z.msg have no partner in ru, and --quiet keeps their notes out of the line count
    // below. The empty file exists on both sides, so it fails for its content.
    const CliRun run = RunCliWith({"combine", path("en"), path("ru"), "-o", path("out"), "--quiet"});

    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(SplitLines(run.err).size(), 1u) << run.err;
    // rfind from position 0 is a prefix test: the path must match, the reason after it is left
    // open.
    EXPECT_EQ(run.err.rfind("lexmeld-cli: " + path("en/sub/empty.msg") + ": ", 0), 0u) << run.err;
    EXPECT_EQ(read("out/a.msg"), "#{1}{}{A}\r\n{1}{}{A}\r\n");
    EXPECT_EQ(read("out/z.msg"), "#{2}{}{Z}\r\n{2}{}{Z}\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "sub"));
}

TEST_F(CombineCommandTest, MissingSourceFolderFails) {
    write("en/a.msg", "{1}{}{A}\r\n");
    const CliRun run = RunCliWith({"combine", path("en"), path("nowhere"), "-o", path("out")});
    EXPECT_EQ(run.status, 1);
    // Unlike a missing partner file, a missing folder is an error, and a.msg must not be written
    // either.
    EXPECT_EQ(run.err, "lexmeld-cli: " + path("nowhere") + ": no such file or folder\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out"));
}

}  // namespace
}  // namespace lexmeld
