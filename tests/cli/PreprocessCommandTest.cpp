
/*
 * Runs the preprocess command, which joins continuation lines and, with --convert, changes the
 * code page of message files. It works in place, with a backup, into another file or over a whole
 * folder. The tests compare bytes, permissions and the full list of names in the folder, so that a
 * stray file shows up too. A large part concerns texts that already read as another code page than
 * the one to convert from: they are refused and left as they are unless --force is given.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/CodePageTables.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/CliRun.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::kHelloLineDos866;
using testing::kHelloWin1251;
using testing::ReadBytes;
using testing::RunCliWith;
using testing::RussianMessages;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteBytes;

// Code page 866 text with a continuation line; --convert dos866-win1251 changes every letter.
const std::string kSource = kHelloLineDos866 + " more\r\n";
// The result for kSource: the letters are in Windows-1251 and the line break before " more" is
// gone, which leaves one line.
const std::string kConverted = "{1}{}{" + kHelloWin1251 + "} more\r\n";
// The second line ends in CR without LF, which the pass reports as an error. Tests use it wherever
// a run has to fail for a reason other than the code page.
const std::string kEndsInLoneCr = "{1}{}{\x8F\xE0\xA8}\r\n{2}\r";

class PreprocessCommandTest : public testing::CliFolderTest {};

TEST_F(PreprocessCommandTest, OutputGetsTheInPlaceResultAndTheInputStays) {
    // The input is made read-only next, since with -o nothing is written to it and the run has to
    // succeed all the same.
    write("in.msg", kSource);
    ::chmod(path("in.msg").c_str(), 0444);
    const CliRun run =
        RunCliWith({"preprocess", "--convert", "dos866-win1251", "-o", path("out.msg"), path("in.msg")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("in.msg"), kSource);
    EXPECT_EQ(read("out.msg"), kConverted);
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"in.msg", "out.msg"}));
}

// A file is read-only for the pass only when nobody may write it; any write permission lets it run.
TEST_F(PreprocessCommandTest, InPlaceAFileIsRefusedOnlyWhenNobodyMayWriteIt) {
    // 0464 and 0446 deny writing to the owner but allow it to the group or to others, and that is
    // enough. Of these modes only 0444 has none of the three write bits.
    const struct {
        ::mode_t mode;
        int status;
    } cases[] = {{0644, 0}, {0464, 0}, {0446, 0}, {0444, 1}};
    for (const auto& c : cases) {
        // The mode is printed in decimal, so a failure for 0644 shows 420.
        SCOPED_TRACE(std::to_string(c.mode));
        write("a.msg", kSource);
        ::chmod(path("a.msg").c_str(), c.mode);
        const CliRun run = RunCliWith({"preprocess", "--convert", "dos866-win1251", path("a.msg")});
        EXPECT_EQ(run.status, c.status) << run.err;
        // A refused file keeps its bytes. The permissions are then reset so that the next round
        // can write a.msg again.
        EXPECT_EQ(read("a.msg"), c.status == 0 ? kConverted : kSource);
        ::chmod(path("a.msg").c_str(), 0644);
    }
}

TEST_F(PreprocessCommandTest, OutputOfAFailingInputIsNeverWritten) {
    write("in.msg", kEndsInLoneCr);
    write("out.msg", "older result");
    const CliRun run = RunCliWith({"preprocess", "-o", path("out.msg"), path("in.msg")});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(SplitLines(run.err).size(), 1u) << run.err;
    // A find that starts at position 0 and searches backwards can match only there, so this tests
    // how the message begins.
    EXPECT_EQ(run.err.rfind("lexmeld-cli: " + path("in.msg") + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\"" + path("in.msg") + "\" ends with a lone CR"), std::string::npos) << run.err;
    EXPECT_EQ(read("in.msg"), kEndsInLoneCr);
    // An output left from an earlier run survives a failing one.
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
    // The mask removes the file type from st_mode and keeps the permission bits. 0640 is told
    // apart from the 0644 that a newly created file commonly gets.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"a.msg", "a.msg.bak"}));
}

TEST_F(PreprocessCommandTest, BackupNeverOverwritesAnOlderBackup) {
    write("a.msg", kSource);
    // An existing backup may be the only copy of the first original, so the run fails before the
    // message file is changed.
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
    // No a.msg.bak is left: a backup beside an unchanged file would block the next run with
    // --backup.
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"a.msg"});
}

TEST_F(PreprocessCommandTest, FolderIsWalkedForMessageFilesOnly) {
    // The extension counts in any mix of cases, but it has to be the last one, which rules out
    // d.msg.bak.
    write("texts/a.msg", kSource);
    write("texts/sub/deeper/b.MSG", kSource);
    write("texts/sub/c.Msg", kSource);
    write("texts/readme.txt", kSource);
    write("texts/d.msg.bak", kSource);
    write("elsewhere/linked.msg", kSource);
    // One link leads to a folder and the other to a file. Neither is followed in the walk, so
    // linked.msg outside the folder must keep its bytes.
    std::filesystem::create_directory_symlink(m_dir / "elsewhere", m_dir / "texts" / "link");
    std::filesystem::create_symlink(m_dir / "elsewhere" / "linked.msg", m_dir / "texts" / "e.msg");

    // The folder and a file in it: that file is converted once, not twice.
    const CliRun run =
        RunCliWith({"preprocess", "--convert", "dos866-win1251", path("texts"), path("texts/a.msg")});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    // A file converted twice would not match here, as the second pass would run its new bytes
    // through the table again.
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
    // The missing files are only a note, so --quiet leaves the error output empty.
    EXPECT_EQ(RunCliWith({"preprocess", "--quiet", path("texts")}).err, "");
}

/// `text` through a conversion table alone, as the pass converts a text without line breaks to mend.
std::string ThroughTable(CodePageConversion conversion, const std::string& text) {
    std::string converted = text;
    for (char& ch : converted) {
        // The cast to unsigned char keeps bytes from 0x80 up from becoming a negative index where
        // char is signed.
        ch = static_cast<char>((*CodePageTable(conversion))[static_cast<unsigned char>(ch)]);
    }
    return converted;
}

/// The line that fails a file whose text reads as `readsAs` rather than `from`.
std::string Refusal(const std::string& path, const char* readsAs, const char* from) {
    return "lexmeld-cli: " + path + ": it reads as " + readsAs + ", not " + from +
           ": already converted? It was left as it was; --force converts it all the same\n";
}

TEST_F(PreprocessCommandTest, ConvertingASecondTimeFailsAndLeavesTheText) {
    // All six directions between the three code pages are tried. The caption in the refusal is
    // taken from the same row, so a new direction needs one line here.
    const struct {
        const char* name;
        CodePage from;
        CodePage to;
    } conversions[] = {
        {"dos866-win1251", CodePage::Dos866, CodePage::Win1251},
        {"dos866-koi8r", CodePage::Dos866, CodePage::Koi8R},
        {"win1251-dos866", CodePage::Win1251, CodePage::Dos866},
        {"win1251-koi8r", CodePage::Win1251, CodePage::Koi8R},
        {"koi8r-win1251", CodePage::Koi8R, CodePage::Win1251},
        {"koi8r-dos866", CodePage::Koi8R, CodePage::Dos866},
    };
    for (const auto& c : conversions) {
        SCOPED_TRACE(c.name);
        write("ru.msg", RussianMessages(c.from));
        const CliRun first = RunCliWith({"preprocess", "--convert", c.name, path("ru.msg")});
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(read("ru.msg"), RussianMessages(c.to));

        // The first run left the text in the target page, so the same command now finds a text
        // that does not read as its source page.
        const CliRun second = RunCliWith({"preprocess", "--convert", c.name, path("ru.msg")});
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(second.err, Refusal(path("ru.msg"), Caption(c.to).data(), Caption(c.from).data()));
        EXPECT_EQ(read("ru.msg"), RussianMessages(c.to));
        EXPECT_EQ(m_dir.names(), std::vector<std::string>{"ru.msg"});
    }
}

TEST_F(PreprocessCommandTest, ForceConvertsATextThatReadsAsAnotherCodePage) {
    write("ru.msg", RussianMessages(CodePage::Win1251));
    const CliRun run = RunCliWith({"preprocess", "--convert", "dos866-win1251", "--force", path("ru.msg")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The expected text is a Windows-1251 one put through the table for code page 866, no longer
    // readable Russian: --force skips the question and converts the bytes as they are.
    EXPECT_EQ(read("ru.msg"),
              ThroughTable(CodePageConversion::Dos866ToWin1251, RussianMessages(CodePage::Win1251)));
}

TEST_F(PreprocessCommandTest, ATextTooShortToTellOrWithoutLettersIsConvertedAsAlways) {
    // The first text is in Windows-1251 already, but two letters are too few to tell. The second
    // is ASCII, which the conversion leaves alone. The bytes of the third are shading characters
    // in code page 866, not letters. None of them gives grounds for a refusal.
    const std::string texts[] = {EncodeUtf8(CodePage::Win1251, "{1}{}{Да}\r\n").bytes, "{1}{}{Yes}\r\n",
                                 "{1}{}{\xB0\xB1\xB2}\r\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        write("short.msg", text);
        const CliRun run = RunCliWith({"preprocess", "--convert", "dos866-win1251", path("short.msg")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read("short.msg"), ThroughTable(CodePageConversion::Dos866ToWin1251, text));
    }
}

TEST_F(PreprocessCommandTest, ABatchConvertsOnlyTheFilesNotYetConverted) {
    write("texts/a.msg", RussianMessages(CodePage::Dos866));
    write("texts/b.msg", RussianMessages(CodePage::Win1251));
    write("texts/c.msg", RussianMessages(CodePage::Dos866));
    // The cp names are accepted for --convert as well; the messages still say DOS866 and WIN1251.
    const std::vector<std::string> command = {"preprocess", "--convert", "cp866-cp1251", path("texts")};

    const CliRun run = RunCliWith(command);
    // The refused b.msg sets the status, but c.msg, which comes after it, is still converted.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Refusal(path("texts/b.msg"), "WIN1251", "DOS866"));
    // b.msg was in the target page from the start, so all three files end up with the same bytes.
    for (const char* file : {"texts/a.msg", "texts/b.msg", "texts/c.msg"}) {
        EXPECT_EQ(read(file), RussianMessages(CodePage::Win1251)) << file;
    }

    // Once more, as after an interrupted batch: every file is done already, and none changes.
    const CliRun again = RunCliWith(command);
    EXPECT_EQ(again.status, 1);
    // One line for each file, in the order of their names.
    EXPECT_EQ(again.err, Refusal(path("texts/a.msg"), "WIN1251", "DOS866") +
                             Refusal(path("texts/b.msg"), "WIN1251", "DOS866") +
                             Refusal(path("texts/c.msg"), "WIN1251", "DOS866"));
    for (const char* file : {"texts/a.msg", "texts/b.msg", "texts/c.msg"}) {
        EXPECT_EQ(read(file), RussianMessages(CodePage::Win1251)) << file;
    }
}

TEST_F(PreprocessCommandTest, ARefusedFileGetsNoBackupAndWritesNoOutput) {
    const std::string converted = RussianMessages(CodePage::Win1251);
    // Each case is a different place for the result, and none of them may receive anything from a
    // refused file.
    const struct {
        const char* what;
        std::vector<std::string> options;
    } cases[] = {
        {"in place with a backup", {"--backup"}},
        {"into another file", {"-o", path("out.msg")}},
        {"to the standard output", {"-o", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("ru.msg", converted);
        std::vector<std::string> args = {"preprocess", "--convert", "dos866-win1251"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path("ru.msg"));
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, 1);
        // Matters for "-o -", where a partial result would show up here.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, Refusal(path("ru.msg"), "WIN1251", "DOS866"));
        EXPECT_EQ(read("ru.msg"), converted);
        // Neither a.msg.bak-style backup nor out.msg may be left behind, so ru.msg has to be the
        // only name.
        EXPECT_EQ(m_dir.names(), std::vector<std::string>{"ru.msg"});
    }
}

}  // namespace
}  // namespace lexmeld
