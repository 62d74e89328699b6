/*
 * Tests msg2po with --previous, which compares the original with an older version of itself. An
 * entry whose original text has changed is marked fuzzy and carries the older text as its previous
 * msgid, while an unchanged one stays as it is. The results are read back with ReadPo, and GNU
 * msgfmt is run on one of them as an outside judge of the format.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/CodePage.h"
#include "exchange/PoFile.h"
#include "tests/support/CliRun.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::RunCliWith;

std::string Win1251(std::string_view utf8) {
    return EncodeUtf8(CodePage::Win1251, utf8).bytes;
}

class Msg2PoPreviousTest : public testing::CliFolderTest {
protected:
    // Writes an old original, a new one and a translation. Key 1 differs between the originals and
    // key 2 does not. `folder` is put in front of the names as it is, so it has to be empty or end
    // in a slash.
    void writeVersions(const std::string& folder) {
        write(folder + "old/en.msg", "{1}{}{Read %s}\r\n{2}{}{Quit}\r\n");
        write(folder + "new/en.msg", "{1}{}{Reading %s failed}\r\n{2}{}{Quit}\r\n");
        write(folder + "ru/en.msg", Win1251("{1}{}{Чтение %s}\r\n{2}{}{Выход}\r\n"));
    }
};

TEST_F(Msg2PoPreviousTest, AChangedEntryIsFuzzyWithThePreviousMsgidAndPassesMsgfmt) {
    writeVersions("");
    const CliRun run = RunCliWith({"msg2po", "--previous", path("old/en.msg"), "-t", path("new/en.msg"),
                                   path("ru/en.msg"), "-o", path("ru.po")});
    ASSERT_EQ(run.status, 0) << run.err;
    const PoCatalog po = ReadPo(read("ru.po"), "ru.po");
    ASSERT_EQ(po.messages.size(), 2U);
    EXPECT_TRUE(po.messages[0].fuzzy);
    EXPECT_EQ(po.messages[0].previousMsgid, "Read %s");
    // The translation of the older text is kept, so that a translator has something to start from.
    EXPECT_EQ(po.messages[0].msgstr, "Чтение %s");
    EXPECT_FALSE(po.messages[1].fuzzy);
    EXPECT_EQ(po.messages[1].previousMsgid, std::nullopt);
    // The test needs msgfmt on the search path. Its own messages are thrown away, and a failure
    // prints the PO file instead. The quotes keep a path with spaces together for the shell.
    const std::string msgfmt = "msgfmt --check-format -o /dev/null '" + path("ru.po") + "' 2>/dev/null";
    EXPECT_EQ(std::system(msgfmt.c_str()), 0) << read("ru.po");
}

TEST_F(Msg2PoPreviousTest, FoldersTakeThePreviousVersionByRelativePath) {
    writeVersions("");
    // This file has no counterpart under old, so there is nothing to compare it with and its entry
    // must not become fuzzy.
    write("new/more.msg", "{9}{}{Nine}\r\n");
    write("ru/more.msg", "{9}{}{Devyat}\r\n");
    const CliRun run =
        RunCliWith({"msg2po", "--previous", path("old"), "-t", path("new"), path("ru"), "-o", path("po")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("no entry of"), std::string::npos) << run.err;
    EXPECT_EQ(ReadPo(read("po/en.po"), "en.po").messages.at(0).previousMsgid, "Read %s");
    EXPECT_FALSE(ReadPo(read("po/more.po"), "more.po").messages.at(0).fuzzy);
}

TEST_F(Msg2PoPreviousTest, PreviousWithoutATemplateOrOfTheWrongKindIsAUsageError) {
    writeVersions("");
    // Status 2 stands for a wrong command line, as opposed to 1 for a file that failed. Here
    // --previous lacks the -t it goes with.
    EXPECT_EQ(
        RunCliWith({"msg2po", "--previous", path("old/en.msg"), path("new/en.msg"), "-o", path("x.pot")})
            .status,
        2);
    // A folder as the previous version does not fit a single file as the original; both have to be
    // of the same kind.
    EXPECT_EQ(RunCliWith({"msg2po", "--previous", path("old"), "-t", path("new/en.msg"), path("ru/en.msg"),
                          "-o", path("x.po")})
                  .status,
              2);
    EXPECT_FALSE(std::filesystem::exists(path("x.po")));
}

}  // namespace
}  // namespace lexmeld
