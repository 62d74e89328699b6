
/*
 * Runs the msg2po command on files written to a temporary folder and checks its exit status, its
 * messages and the PO or POT files it leaves. Without -t the input is an original and the result
 * is a template with empty translations; with -t the original supplies the msgids and the other
 * input the msgstrs. The same is done for whole folders, where files are paired by relative path.
 * The failing runs show that status 1 goes with a message naming the file, and that no output is
 * written for that file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/CliRun.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::RunCliWith;
using testing::SplitLines;

// Turns the UTF-8 literals of the tests into the bytes a Windows-1251 message file holds.
std::string Win1251(std::string_view utf8) {
    return EncodeUtf8(CodePage::Win1251, utf8).bytes;
}

class Msg2PoCommandTest : public testing::CliFolderTest {};

TEST_F(Msg2PoCommandTest, TemplateAndTranslationOfSingleFiles) {
    write("en.msg", "{1}{}{Start}\r\n{2}{}{Quit}\r\n{1}{}{Begin}\r\n");
    write("ru.msg", Win1251("{1}{}{Начать игру}\r\n{2}{}{Выйти из игры}\r\n"));

    const CliRun pot = RunCliWith({"msg2po", path("en.msg"), "-o", path("en.pot")});
    const CliRun po = RunCliWith(
        {"msg2po", "-t", path("en.msg"), path("ru.msg"), "-o", path("ru.po"), "--language", "ru", "--quiet"});

    EXPECT_EQ(pot.status, 0);
    EXPECT_EQ(pot.err, "lexmeld-cli: note: " + path("en.msg") +
                           ": key \"1\" is used on lines 1 and 3; the last counts\n");
    EXPECT_NE(read("en.pot").find("#: en.msg:3\nmsgctxt \"1\"\nmsgid \"Begin\"\nmsgstr \"\"\n"),
              std::string::npos)
        << read("en.pot");
    // The code page header describes the file a translation was read from; a template has no
    // translation and so no such header.
    EXPECT_EQ(read("en.pot").find("X-Lexmeld-Code-Page"), std::string::npos);
    EXPECT_EQ(po.status, 0);
    // The original still has key 1 twice, but --quiet drops the note about it.
    EXPECT_EQ(po.err, "");
    EXPECT_NE(read("ru.po").find("\"Language: ru\\n\"\n"), std::string::npos) << read("ru.po");
    EXPECT_NE(read("ru.po").find("\"X-Lexmeld-Code-Page: win1251\\n\"\n"), std::string::npos)
        << read("ru.po");
    EXPECT_NE(read("ru.po").find("msgctxt \"2\"\nmsgid \"Quit\"\nmsgstr \"Выйти из игры\"\n"),
              std::string::npos)
        << read("ru.po");
}

TEST_F(Msg2PoCommandTest, FoldersArePairedByRelativePath) {
    // The two folders differ on purpose: sub/talk.MSG has no translation and extra.msg has no
    // original.
    write("en/menu.msg", "{1}{}{Start}\r\n");
    write("en/sub/talk.MSG", "{7}{}{Hi}\r\n");
    write("ru/menu.msg", Win1251("{1}{}{Начать новую игру}\r\n"));
    write("ru/extra.msg", "{5}{}{Extra}\r\n");

    const CliRun po = RunCliWith({"msg2po", "-t", path("en"), path("ru"), "-o", path("po")});
    const CliRun pot = RunCliWith({"msg2po", path("en"), "-o", path("pot"), "-q"});

    EXPECT_EQ(po.status, 0) << po.err;
    // The original decides which files are made. A missing translation is a note and gives a PO
    // file with empty msgstrs; extra.msg is passed over without a message.
    EXPECT_EQ(SplitLines(po.err),
              std::vector<std::string>{"lexmeld-cli: note: " + path("ru/sub/talk.MSG") + " does not exist; " +
                                       path("po/sub/talk.po") + " gets no translations"});
    EXPECT_NE(read("po/menu.po")
                  .find("#: menu.msg:1\nmsgctxt \"1\"\nmsgid \"Start\"\nmsgstr \"Начать новую игру\"\n"),
              std::string::npos);
    // The extension is replaced whatever its case, while the reference keeps the name as it is on
    // disk.
    EXPECT_NE(read("po/sub/talk.po").find("#: sub/talk.MSG:1\nmsgctxt \"7\"\nmsgid \"Hi\"\nmsgstr \"\"\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "po" / "extra.po"));
    EXPECT_EQ(pot.status, 0) << pot.err;
    EXPECT_TRUE(std::filesystem::exists(m_dir / "pot" / "menu.pot"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "pot" / "sub" / "talk.pot"));
}

TEST_F(Msg2PoCommandTest, FileDetectionIsUnsureAboutFailsAloneAndNamesTheOption) {
    write("en/a.msg", "{1}{}{One}\r\n");
    write("en/b.msg", "{1}{}{One}\r\n");
    write("ru/a.msg", Win1251("{1}{}{Один}\r\n"));
    // 0xE0 0xE1 are letters in all three code pages: "аб" in win1251, "рс" in dos866 and "ЮА" in
    // koi8r. Two letters are too few to decide between them.
    write("ru/b.msg", "{1}{}{\xE0\xE1}\r\n");

    const CliRun run = RunCliWith({"msg2po", "-t", path("en"), path("ru"), "-o", path("po")});

    // One failed file is enough for status 1, though a.po is written all the same.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lexmeld-cli: " + path("ru/b.msg") + ": cannot tell which code page " +
                           path("ru/b.msg") +
                           " is written in; name it with --encoding (dos866, win1251 or koi8r)\n");
    EXPECT_TRUE(std::filesystem::exists(m_dir / "po" / "a.po"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "po" / "b.po"));

    // The option takes cp1251 as another name for win1251; with the page named, nothing has to be
    // detected and the same two bytes are accepted.
    const CliRun named = RunCliWith(
        {"msg2po", "-t", path("en/b.msg"), path("ru/b.msg"), "-o", path("b.po"), "--encoding", "cp1251"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(read("b.po").find("msgstr \"аб\""), std::string::npos);
}

TEST_F(Msg2PoCommandTest, SourceThatIsNotPreprocessedFailsAndWritesNothing) {
    write("en.msg", "{1}{}{One}\r\n{2}{}{Two lines\r\n in one}\r\n{3}{}{Three\r\n lines\r\n too}\r\n");
    write("ru.msg", Win1251("{1}{}{Один}\r\n"));

    const CliRun run = RunCliWith({"msg2po", "-t", path("en.msg"), path("ru.msg"), "-o", path("ru.po")});

    EXPECT_EQ(run.status, 1);
    // The pair is reported under the translation, here ru.msg, although the line at fault is in
    // the original; the text after that prefix names en.msg.
    EXPECT_EQ(run.err,
              "lexmeld-cli: " + path("ru.msg") + ": " + path("en.msg") +
                  ":3: the line starts with a blank after CR LF, so preprocessing joins it to line 2; "
                  "preprocess the file first: lexmeld-cli preprocess " +
                  path("en.msg") + "\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "ru.po"));
}

}  // namespace
}  // namespace lexmeld
