/*
 * Runs lexmeld-cli's check command on small message files and compares its findings, exit status
 * and notes with exact expectations. Each test writes its files with write(), hands their path()
 * to RunCliWith and reads the CliRun that comes back: the text report line by line, or the JSON
 * report through ParseJson. The cases cover the structure checks on one file, the pair checks on
 * an original and its translation, the choice of checks by option, and how the code page of a file
 * changes what is found. Findings alone leave the status at 0; --strict makes it 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/CliRun.h"
#include "tests/support/JsonText.h"
#include "tests/support/SamplePair.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::JsonBytes;
using testing::ParseJson;
using testing::RunCliWith;
using testing::SplitLines;

// Literals in these tests are UTF-8, so Cyrillic text has to be encoded before it is written. Only
// the bytes of the result are kept, which lets a test join lines of different code pages into one
// file.
std::string Win1251(std::string_view utf8) {
    return EncodeUtf8(CodePage::Win1251, utf8).bytes;
}

// One fault of each structure check, a comment and an empty line that have none.
const std::string kBroken =
    "# Dialogue of the guard\r\n"
    "{100}{}{Halt!}\r\n"
    "Who goes there?\r\n"
    "{101}{}{Welcome\r\n"
    " to the city.}\r\n"
    "{102}{}{Move along.}\n"
    "{10x}{}{Stop}\r\n"
    "{100}{}{Halt again!}\r\n"
    "{103}{}{Ding\x07}\r\n"
    "\r\n"
    "{104}{}{Go away.} \r\n";

class CheckFindingsTest : public testing::CliFolderTest {};

TEST_F(CheckFindingsTest, OneFileIsCheckedForItsStructure) {
    write("guard.msg", kBroken);
    const std::string file = path("guard.msg");
    const CliRun run = RunCliWith({"check", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole output is compared, so order matters: findings go by line, while the summary goes
    // by check. Key 100 is reported at both of its lines, which makes 8 findings from 7 checks.
    // Columns count from 1: "{103}{}{" takes 8 and "Ding" 4, so the control byte stands at column
    // 13.
    EXPECT_EQ(
        run.out,
        file + ":2: duplicate: 100: the key is used on 2 lines: 2, 8; a lookup takes line 8\n" + file +
            ":3: shape: stray text: no {KEY}{FIELD}{TEXT} groups\n" + file +
            ":5: continuation: 101: starts with a blank after CR LF: preprocessing joins it to line 4\n" +
            file + ":6: linebreak: 102: ends in a lone LF, not CR LF\n" + file +
            ":7: key: 10x: the key is not a decimal number\n" + file +
            ":8: duplicate: 100: the key is used on 2 lines: 2, 8; a lookup takes line 8\n" + file +
            ":9: control: 103: control byte 0x07 at column 13\n" + file +
            ":11: trailing: 104: 1 blank after the last \"}\"\n"
            "checked 1 file: 8 findings: shape 1, continuation 1, linebreak 1, key 1, duplicate 2, "
            "control 1, trailing 1\n");
    // The same findings give status 0 without --strict and 1 with it.
    EXPECT_EQ(RunCliWith({"check", file, "--strict"}).status, 1);
}

TEST_F(CheckFindingsTest, AFolderAloneHasEachOfItsFilesChecked) {
    write("texts/a.msg", "{1}{}{a}\r\n");
    // b.msg lies in a subfolder and repeats a key, so it shows that the folder is searched in
    // depth. a.msg has no finding yet is counted among the 2 files, and notes.txt is not counted.
    write("texts/sub/b.msg", "{1}{}{b}\r\n{1}{}{c}\r\n");
    write("texts/notes.txt", "Hello\r\n");
    const CliRun run = RunCliWith({"check", path("texts"), "--strict"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(SplitLines(run.out),
              (std::vector<std::string>{
                  path("texts/sub/b.msg") + ":1: duplicate: 1: the key is used on 2 lines: 1, 2; "
                                            "a lookup takes line 2",
                  path("texts/sub/b.msg") + ":2: duplicate: 1: the key is used on 2 lines: 1, 2; "
                                            "a lookup takes line 2",
                  "checked 2 files: 2 findings: duplicate 2"}));
}

TEST_F(CheckFindingsTest, ChecksCanBeChosenOrLeftOut) {
    write("en.msg", "{1}{}{Hello.}\r\n{2}{}{Vault 13}\r\n");
    // Together with en.msg this gives five findings. Key 1 loses its full stop (endpunc), key 2 is
    // the same in both files (unchanged), and key 3 stands on two lines (duplicate 2) without
    // being in the original (obsolete, counted once).
    write("ru.msg", Win1251("{1}{}{Привет}\r\n{2}{}{Vault 13}\r\n{3}{}{Лишнее}\r\n{3}{}{Снова}\r\n"));
    struct Case {
        std::vector<std::string> options;
        std::string summary;
    };
    // With no option the result equals that of "errors". --exclude-checks takes away from all
    // checks, not from the default ones: leaving out duplicate and obsolete brings up the style
    // findings. The summary keeps its own order, so "endpunc,unchanged" still lists unchanged
    // first.
    const Case cases[] = {
        {{}, "3 findings: duplicate 2, obsolete 1"},
        {{"--checks", "errors"}, "3 findings: duplicate 2, obsolete 1"},
        {{"--checks", "style"}, "2 findings: unchanged 1, endpunc 1"},
        {{"--checks", "all"}, "5 findings: duplicate 2, obsolete 1, unchanged 1, endpunc 1"},
        {{"--checks", "errors,endpunc"}, "4 findings: duplicate 2, obsolete 1, endpunc 1"},
        {{"--checks", "endpunc,unchanged"}, "2 findings: unchanged 1, endpunc 1"},
        {{"--checks", "printf"}, "no findings"},
        {{"--exclude-checks", "duplicate,obsolete"}, "2 findings: unchanged 1, endpunc 1"},
        {{"--exclude-checks", "style"}, "3 findings: duplicate 2, obsolete 1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"check", path("en.msg"), path("ru.msg")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(c.summary);
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // back() on an empty vector is undefined, so a run without output has to end the test
        // here.
        ASSERT_FALSE(SplitLines(run.out).empty());
        // Only the summary line is compared. Keys 1 and 2 are paired whichever checks are chosen,
        // so the first half of the line is the same in each case.
        EXPECT_EQ(SplitLines(run.out).back(),
                  "checked 2 files, 2 lines of the original paired: " + c.summary);
    }
}

TEST_F(CheckFindingsTest, JsonAddsFindingsFilesAndCountsToTheKeyReport) {
    // Key 1 loses its %d in the translation, and the translation's second line has a blank after
    // the last brace. That makes one finding of a pair check and one of a structure check.
    write("en.msg", "{1}{}{You have %d caps.}\r\n{2}{}{Bye}\r\n");
    write("ru.msg", Win1251("{1}{}{У вас крышки.}\r\n{2}{}{Пока} \r\n"));
    const CliRun run =
        RunCliWith({"check", path("en.msg"), path("ru.msg"), "--format", "json", "--exclude-checks", "long"});
    EXPECT_EQ(run.status, 0) << run.err;
    // at() throws when a name is missing, so a field dropped from the report fails the test and is
    // not read as null.
    const nlohmann::json report = ParseJson(run.out);
    EXPECT_EQ(report.at("pairs").at(0).at("paired").get<std::uint64_t>(), 2u);

    const nlohmann::json& files = report.at("files");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(JsonBytes(files.at(0).at("path")), path("en.msg"));
    // The original holds nothing beyond ASCII, and the report gives that as the source of its code
    // page.
    EXPECT_EQ(JsonBytes(files.at(0).at("codePageFrom")), "ascii");
    EXPECT_EQ(JsonBytes(files.at(1).at("codePage")), "win1251");

    const nlohmann::json& findings = report.at("findings");
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(JsonBytes(findings.at(0).at("file")), path("ru.msg"));
    EXPECT_EQ(findings.at(0).at("line").get<std::uint64_t>(), 1u);
    EXPECT_EQ(JsonBytes(findings.at(0).at("key")), "1");
    EXPECT_EQ(JsonBytes(findings.at(0).at("check")), "printf");
    EXPECT_EQ(findings.at(0).at("message").get<std::string>(), "missing printf variable %d");
    EXPECT_EQ(JsonBytes(findings.at(0).at("originalFile")), path("en.msg"));
    EXPECT_EQ(findings.at(0).at("originalLine").get<std::uint64_t>(), 1u);
    EXPECT_EQ(JsonBytes(findings.at(1).at("check")), "trailing");
    EXPECT_EQ(findings.at(1).at("line").get<std::uint64_t>(), 2u);
    // A structure finding concerns one file only, so it names no place in the original, unlike the
    // printf finding before it.
    EXPECT_FALSE(findings.at(1).contains("originalFile"));

    const nlohmann::json& counts = report.at("counts");
    EXPECT_EQ(counts.at("printf").get<std::uint64_t>(), 1u);
    EXPECT_EQ(counts.at("trailing").get<std::uint64_t>(), 1u);
    // A check that ran and found nothing is listed with 0, while the excluded one has no entry. A
    // reader of the report can thus tell "found nothing" from "did not run".
    EXPECT_EQ(counts.at("unchanged").get<std::uint64_t>(), 0u);
    EXPECT_FALSE(counts.contains("long"));
}

TEST_F(CheckFindingsTest, OneFileCountsTheChecksOfOneFileOnly) {
    write("guard.msg", kBroken);
    const CliRun run = RunCliWith({"check", path("guard.msg"), "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = ParseJson(run.out);
    // Only the names are collected. codepage is among them although kBroken has no such fault, and
    // checks that need a pair, such as obsolete or printf, must not appear.
    std::vector<std::string> counted;
    for (const auto& [check, count] : report.at("counts").items()) {
        counted.push_back(check);
    }
    // In the order of their names, as the parser keeps them.
    EXPECT_EQ(counted, (std::vector<std::string>{"codepage", "continuation", "control", "duplicate", "key",
                                                 "linebreak", "shape", "trailing"}));
}

TEST_F(CheckFindingsTest, MessagesAreTextInTheJson) {
    write("ru.msg", Win1251("{1}{}{Новая игра}\r\n") + EncodeUtf8(CodePage::Dos866, "{2}{}{Загрузить игру}\r\n").bytes +
                        Win1251("{3}{}{Сохранить игру}\r\n"));
    const CliRun run = RunCliWith({"check", path("ru.msg"), "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    // This has to be a copy: the parsed report is a temporary that ends with this statement, and a
    // reference into it would dangle.
    const nlohmann::json findings = ParseJson(run.out).at("findings");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(JsonBytes(findings.at(0).at("check")), "codepage");
    // get<std::string>() throws unless the message is a JSON string. The quoted line must have
    // been decoded from DOS866, not from the page of the rest of the file.
    EXPECT_EQ(findings.at(0).at("message").get<std::string>(),
              "reads as DOS866, the rest of the file as WIN1251: \"{2}{}{Загрузить игру}\"");
}

TEST_F(CheckFindingsTest, ACleanPairReportsNothing) {
    // Both files are built from the same CleanMessages(), and the 15 expected below is tied to
    // that list. Since --strict is given, a single finding would turn the status to 1.
    write("en.msg", testing::MessageFile(testing::CleanMessages(), false, CodePage::Win1251));
    write("ru.msg", testing::MessageFile(testing::CleanMessages(), true, CodePage::Win1251));
    const CliRun run = RunCliWith({"check", path("en.msg"), path("ru.msg"), "--strict"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "checked 2 files, 15 lines of the original paired: no findings\n");
}

TEST_F(CheckFindingsTest, CodePagesDecideHowLettersRead) {
    // "Да" in KOI8-R reads as "дЮ" in Windows-1251: a small first letter.
    write("en.msg", "{1}{}{Yes}\r\n");
    // In KOI8-R the capital "Д" is the byte 0xE4, which Windows-1251 reads as the small "д".
    // Whether startcaps fires thus depends only on the page chosen for this file.
    write("ru.msg", EncodeUtf8(CodePage::Koi8R, "{1}{}{Да}\r\n").bytes);
    struct Case {
        std::vector<std::string> options;
        std::size_t findings;
    };
    // The encoding name is accepted as "koi8-r" and as "KOI8R". --template-encoding goes with the
    // original, whose ASCII text reads the same in cp866, so it adds no finding.
    const Case cases[] = {
        {{}, 1},  // too short to tell: read as win1251
        {{"--encoding", "koi8-r"}, 0},
        {{"--encoding", "KOI8R", "--template-encoding", "cp866"}, 0},
        {{"--encoding", "win1251"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"check", path("en.msg"), path("ru.msg"), "--format",
                                         "json",  "--checks",     "startcaps"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The first case has no options, and options[1] would then read past the end of the
        // vector.
        SCOPED_TRACE(c.options.empty() ? "detected" : c.options[1]);
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const nlohmann::json report = ParseJson(run.out);
        EXPECT_EQ(report.at("findings").size(), c.findings);
        // startcaps is the only check chosen, so its count has to equal the number of findings.
        EXPECT_EQ(report.at("counts").at("startcaps").get<std::size_t>(), c.findings);
    }
}

// A comment, a continuation line or stray text has no key of its own: its findings name the line only,
// and the checks of a pair, which go by key, leave it out.
TEST_F(CheckFindingsTest, LinesWithoutAKeyAreNamedByTheirLineOnly) {
    write("en.msg",
          Win1251("# Тексты стражника для первой главы игры, которые он говорит у ворот города\r\n") +
              EncodeUtf8(CodePage::Koi8R, "# Этот комментарий записан в другой кодировке\r\n").bytes +
              "{100}{}{Halt!}\r\n{101}{}{Welcome\r\n to the city.}\r\nstray text}\r\n"
              "Who goes there?\r\n");
    write("ru.msg", Win1251("{100}{}{Стой!}\r\n{101}{}{Добро пожаловать в город.}\r\nлишний текст}\r\n"));
    const std::string first = path("en.msg");
    const std::string second = path("ru.msg");

    const CliRun run = RunCliWith({"check", first, second, "--checks",
                                   "codepage,continuation,shape,untranslated,obsolete,endpunc", "--strict"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        SplitLines(run.out),
        (std::vector<std::string>{
            first + ":2: codepage: reads as KOI8-R, the rest of the file as WIN1251: \"# Этот "
                    "комментарий записан в другой кодировке\"",
            first +
                ":5: continuation: 101: starts with a blank after CR LF: preprocessing joins it to line 4",
            first + ":6: shape: stray text: no {KEY}{FIELD}{TEXT} groups",
            first + ":7: shape: stray text: no {KEY}{FIELD}{TEXT} groups",
            second + ":3: shape: stray text: no {KEY}{FIELD}{TEXT} groups",
            "checked 2 files, 2 lines of the original paired: 5 findings: shape 3, continuation 1, codepage "
            "1",
        }));
    const nlohmann::json report =
        ParseJson(RunCliWith({"check", first, second, "--checks", "codepage,shape", "--format", "json"}).out);
    // The key field is present but empty for such lines, since at() would throw if it were left
    // out.
    for (const nlohmann::json& finding : report.at("findings")) {
        EXPECT_EQ(finding.at("key"), "") << finding;
    }
}

TEST_F(CheckFindingsTest, AFileWhoseCodePageIsUnclearGetsANote) {
    const std::string line = "Сохранить игру перед выходом";
    // The same sentence stands once in each code page, so neither page has more lines to speak for
    // it.
    write("mixed.msg", Win1251("{1}{}{" + line + "}\r\n") + EncodeUtf8(CodePage::Koi8R, "{2}{}{" + line + "}\r\n").bytes);
    const CliRun run = RunCliWith({"check", path("mixed.msg")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "lexmeld-cli: note: " + path("mixed.msg") +
                           ": its code page is not clear; it is read as win1251 (--encoding names another)\n");
    // --quiet drops the note, leaving stderr empty.
    EXPECT_EQ(RunCliWith({"check", path("mixed.msg"), "--quiet"}).err, "");
}

}  // namespace
}  // namespace lexmeld
