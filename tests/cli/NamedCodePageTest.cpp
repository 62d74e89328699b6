// A code page named for reading a file whose text clearly reads as another: msg2po and po2msg fail the
// file, check reports it, and --force-encoding reads it as named all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/CliRun.h"
#include "tests/support/RussianText.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::RunCliWith;
using testing::RussianMessages;
using testing::SplitLines;

// Plain ASCII reads the same in each of the code pages named here, so this file gives no cause for
// a refusal. Its five entries are the "5 lines of the original paired" that check counts below.
const std::string kEnglish =
    "# The mill by the river\r\n"
    "{200}{}{The miller asks you to bring him a sack of grain before sunset.}\r\n"
    "{201}{}{The road to the mill is washed out by the rain; go through the forest.}\r\n"
    "{202}{}{You found an old key. It seems to open the barn.}\r\n"
    "{203}{}{Save the game before quitting?}\r\n"
    "{204}{}{Thank you! Now the village will have bread all winter.}\r\n";

/// The line that fails a file whose text reads as `readsAs` rather than the `named` code page.
std::string Refusal(const std::string& reported, const std::string& file, const char* readsAs,
                    const char* named, const char* option) {
    // `reported` is the file the failure is counted against and `file` the one whose text was
    // read. They differ when the original is at fault: a run on en.msg with ru.msg as its original
    // begins with en.msg and then says that ru.msg reads as WIN1251.
    return "lexmeld-cli: " + reported + ": " + file + " reads as " + readsAs + ", not " + named + " as " +
           option + " says; nothing was written (--force-encoding reads it as " + named + " all the same)\n";
}

// Gives each test an ASCII original and a Russian text in Windows-1251. Lists of the folder's
// names therefore start from en.msg and ru.msg, and anything else in them was written by the test
// or by the command.
class NamedCodePageTest : public testing::CliFolderTest {
protected:
    void SetUp() override {
        write("en.msg", kEnglish);
        write("ru.msg", RussianMessages(CodePage::Win1251));
    }
};

TEST_F(NamedCodePageTest, Msg2PoFailsAFileThatReadsAsAnotherCodePageThanTheNamedOne) {
    // Each case names a wrong page for ru.msg in a different role. The options also take spellings
    // such as koi8-r and cp866, while the message shows the program's own captions, KOI8-R and
    // DOS866.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string refusal;
    } cases[] = {
        {"the translation",
         {"msg2po", "-t", path("en.msg"), path("ru.msg"), "-o", path("out.po"), "--encoding", "dos866"},
         Refusal(path("ru.msg"), path("ru.msg"), "WIN1251", "DOS866", "--encoding")},
        {"the original",
         {"msg2po", path("ru.msg"), "-o", path("out.po"), "--template-encoding", "koi8-r"},
         Refusal(path("ru.msg"), path("ru.msg"), "WIN1251", "KOI8-R", "--template-encoding")},
        {"the original of a translation",
         {"msg2po", "-t", path("ru.msg"), path("en.msg"), "-o", path("out.po"), "--template-encoding",
          "cp866"},
         Refusal(path("en.msg"), path("ru.msg"), "WIN1251", "DOS866", "--template-encoding")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = RunCliWith(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.refusal);
        // The whole folder is compared, so a leftover temporary file would fail the test as well
        // as an out.po.
        EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"en.msg", "ru.msg"}));
    }
}

TEST_F(NamedCodePageTest, Po2MsgFailsAnOriginalThatReadsAsAnotherCodePageThanTheNamedOne) {
    // Without -t the Russian text itself becomes the msgids, and the msgstrs stay empty. When
    // po2msg uses this file, each key therefore keeps the text of its original.
    ASSERT_EQ(RunCliWith({"msg2po", path("ru.msg"), "-o", path("ru.pot")}).status, 0);
    const CliRun run = RunCliWith({"po2msg", "-t", path("ru.msg"), path("ru.pot"), "-o", path("out.msg"),
                                   "--template-encoding", "dos866"});
    EXPECT_EQ(run.status, 1);
    // In po2msg the failure is counted against the PO file, although the text that does not fit is
    // that of the original.
    EXPECT_EQ(run.err, Refusal(path("ru.pot"), path("ru.msg"), "WIN1251", "DOS866", "--template-encoding"));
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"en.msg", "ru.msg", "ru.pot"}));

    // The code page it writes in is the user's to choose: the text is read in its own.
    const CliRun written = RunCliWith(
        {"po2msg", "-t", path("ru.msg"), path("ru.pot"), "-o", path("out.msg"), "--encoding", "dos866"});
    EXPECT_EQ(written.status, 0) << written.err;
    // With no translations in ru.pot the output is the original's text, read as win1251 and
    // written as dos866.
    EXPECT_EQ(read("out.msg"), RussianMessages(CodePage::Dos866));
}

TEST_F(NamedCodePageTest, ForceEncodingReadsTheTextAsNamed) {
    // The same command without --force-encoding is refused in the first case of the test above on
    // msg2po.
    const CliRun po = RunCliWith({"msg2po", "-t", path("en.msg"), path("ru.msg"), "-o", path("ru.po"),
                                  "--encoding", "dos866", "--force-encoding"});
    EXPECT_EQ(po.status, 0) << po.err;
    // "Мельник" in Windows-1251 read as code page 866.
    EXPECT_NE(read("ru.po").find("msgstr \"╠хы№эшъ "), std::string::npos) << read("ru.po");

    ASSERT_EQ(RunCliWith({"msg2po", path("ru.msg"), "-o", path("ru.pot")}).status, 0);
    // Here the original is both read and written as dos866. The wrong reading and the writing
    // cancel out, so the output has the very bytes of ru.msg although the text in between was not
    // Russian.
    const CliRun back =
        RunCliWith({"po2msg", "-t", path("ru.msg"), path("ru.pot"), "-o", path("out.msg"),
                    "--template-encoding", "dos866", "--force-encoding", "--encoding", "dos866"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(read("out.msg"), RussianMessages(CodePage::Win1251));
}

TEST_F(NamedCodePageTest, AFolderGoesOnWithTheOtherFiles) {
    write("en/a.msg", kEnglish);
    write("en/b.msg", kEnglish);
    // Only a.msg is in the code page that is named, so b.msg is the one to fail.
    write("ru/a.msg", RussianMessages(CodePage::Dos866));
    write("ru/b.msg", RussianMessages(CodePage::Win1251));
    const CliRun run =
        RunCliWith({"msg2po", "-t", path("en"), path("ru"), "-o", path("po"), "--encoding", "dos866"});
    // The failure of b.msg sets the status, but it does not keep a.po from being written.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Refusal(path("ru/b.msg"), path("ru/b.msg"), "WIN1251", "DOS866", "--encoding"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "po" / "a.po"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "po" / "b.po"));
}

TEST_F(NamedCodePageTest, CheckReportsTheTextAndReadsItInItsOwnCodePage) {
    // Unlike the converting commands, check does not fail such a file. It reports one finding for
    // the whole file and goes on in the code page the text reads as, which is why no further
    // findings follow.
    const CliRun run = RunCliWith({"check", path("ru.msg"), "--encoding", "dos866"});
    EXPECT_EQ(run.status, 0) << run.err;
    // At the first line with a letter.
    EXPECT_EQ(run.out, path("ru.msg") +
                           ":1: codepage: the file reads as WIN1251, not as DOS866 named for it: it is "
                           "checked as WIN1251\n"
                           "checked 1 file: 1 finding: codepage 1\n");
    EXPECT_EQ(run.err, "lexmeld-cli: note: " + path("ru.msg") +
                           " reads as WIN1251, not DOS866 as --encoding says; it is checked as WIN1251 "
                           "(--force-encoding checks it as DOS866)\n");
    // A finding alone leaves the status at 0; --strict turns it into 1.
    EXPECT_EQ(RunCliWith({"check", path("ru.msg"), "--encoding", "dos866", "--strict"}).status, 1);
    // The finding is codepage's, and goes with it.
    const CliRun excluded =
        RunCliWith({"check", path("ru.msg"), "--encoding", "dos866", "--exclude-checks", "codepage"});
    EXPECT_EQ(excluded.status, 0) << excluded.err;
    EXPECT_EQ(excluded.out, "checked 1 file: no findings\n");

    // The option applies to both files, but the ASCII original reads the same in koi8r and gives
    // no finding. --quiet drops the note on the error output, not the finding itself.
    const CliRun pair =
        RunCliWith({"check", path("en.msg"), path("ru.msg"), "--encoding", "koi8r", "--quiet"});
    EXPECT_EQ(pair.status, 0) << pair.err;
    EXPECT_EQ(pair.err, "");
    EXPECT_EQ(SplitLines(pair.out).back(),
              "checked 2 files, 5 lines of the original paired: 1 finding: codepage 1");
}

TEST_F(NamedCodePageTest, CheckWithForceEncodingReadsTheTextAsNamed) {
    const CliRun run = RunCliWith({"check", path("ru.msg"), "--encoding", "dos866", "--force-encoding"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The note in the test above tells about a change of code page; with the named one forced
    // there is no change to tell of.
    EXPECT_EQ(run.err, "");
    // Each line on its own reads as another code page than the one the file is said to be in.
    EXPECT_EQ(SplitLines(run.out).back(), "checked 1 file: 6 findings: codepage 6");
    // Leaving out codepage removes all six findings, so the misread text sets off no other check.
    const CliRun excluded = RunCliWith(
        {"check", path("ru.msg"), "--encoding", "dos866", "--force-encoding", "--exclude-checks", "codepage"});
    EXPECT_EQ(excluded.status, 0) << excluded.err;
    EXPECT_EQ(excluded.out, "checked 1 file: no findings\n");
}

}  // namespace
}  // namespace lexmeld
