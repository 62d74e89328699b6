/*
 * Feeds small message files, written as byte strings, to CheckStructure and compares the findings
 * with the expected check names, lines and messages. These checks look at one file by itself: the
 * shape of its lines, line breaks, keys, control bytes, bytes after the last brace, and lines that
 * seem to come from another code page. Lines count from 1 and the list is in line order. One
 * shared code page value serves nearly all the tests, and its origin matters as much as the code
 * page itself.
 */
#include "quality/StructureCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/CodePage.h"

namespace lexmeld {
namespace {

using Found = std::pair<std::string, std::size_t>;  // check name and line

// Keeps only what the tables below spell out; keys, sides and messages are compared in tests of
// their own.
std::vector<Found> Summary(const std::vector<Finding>& findings) {
    std::vector<Found> summary;
    for (const Finding& finding : findings) {
        summary.emplace_back(CheckName(finding.check), finding.line);
    }
    return summary;
}

// The literals here are UTF-8, where a Cyrillic letter takes two bytes; the files under test need
// the single bytes of their code page.
std::string Win1251(std::string_view utf8) {
    return EncodeUtf8(CodePage::Win1251, utf8).bytes;
}

std::string Dos866(std::string_view utf8) {
    return EncodeUtf8(CodePage::Dos866, utf8).bytes;
}

// The origin has to be Detected for lines to be compared with the file's code page. With Assumed,
// the last test shows, a pasted line goes unreported.
const FileCodePage kWin1251{CodePage::Win1251, FileCodePage::Origin::Detected};

// Each case runs all the checks and compares the whole list, so an unexpected finding of another
// check fails it too.
TEST(StructureCheckTest, FindsEachFaultOnItsLine) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {"a clean file", "# Menu\r\n{100}{}{New game}\r\n\r\n{101}{click.acm}{Quit?}\r\n", {}},
        {"stray text", "{100}{}{a}\r\nHello\r\n", {{"shape", 2}}},
        {"a group never closed", "{100}{}{Hello\r\n{101}{}{b}\r\n", {{"shape", 1}}},
        {"a line of blanks", "{100}{}{a}\n   \n", {{"linebreak", 1}, {"shape", 2}, {"linebreak", 2}}},
        {"a continuation joined into a good line",
         "{100}{}{Hello\r\n world}\r\n",
         {{"continuation", 2}}},
        {"a continuation of a good line", "{100}{}{Hello}\r\n and more\r\n", {{"trailing", 1}, {"continuation", 2}}},
        {"a blank line start after an empty line is not joined",
         "{100}{}{a}\r\n\r\n {101}{}{b}\r\n",
         {{"shape", 3}}},
        {"a blank line start after a lone LF is not joined", "{100}{}{a}\n {101}{}{b}\r\n",
         {{"linebreak", 1}, {"shape", 2}}},
        {"lone LF and lone CR", "{100}{}{a}\n{101}{}{b}\r{102}{}{c}\r\n", {{"linebreak", 1}, {"linebreak", 2}}},
        {"an empty key", "{}{}{a}\r\n", {{"key", 1}}},
        {"a key with a blank", "{ 100}{}{a}\r\n", {{"key", 1}}},
        {"a key with letters", "{MSG_1}{}{a}\r\n", {{"key", 1}}},
        {"a key with leading zeros", "{007}{}{a}\r\n", {}},
        {"every line of a duplicate", "{1}{}{a}\r\n{2}{}{b}\r\n{1}{}{c}\r\n#{2}{}{d}\r\n", {{"duplicate", 1}, {"duplicate", 3}}},
        {"a bell", "{1}{}{Ding\x07!}\r\n", {{"control", 1}}},
        {"a delete byte", "{1}{}{Ding\x7F}\r\n", {{"control", 1}}},
        {"a tab is fine", "{1}{}{Name:\tValue}\r\n", {}},
        {"a control byte in a comment", "# \x1B[1m\r\n", {{"control", 1}}},
        {"blanks after the last brace", "{1}{}{Hello} \r\n", {{"trailing", 1}}},
        {"text after the last brace", "{1}{}{Hello}.\r\n", {{"trailing", 1}}},
        {"braces inside the text", "{1}{}{Use {x} and {y}}\r\n", {}},
        // the ends a file may have
        {"no line break at the end", "{1}{}{a}", {}},
        {"CR LF and a blank at the end", "{1}{}{a}\r\n ", {{"trailing", 1}, {"continuation", 2}}},
        {"CR LF and blanks at the end", "{1}{}{a}\r\n  ", {{"trailing", 1}, {"continuation", 2}}},
        {"a comment, CR LF and a blank at the end", "# menu\r\n ", {{"continuation", 2}}},
        {"an empty line and a blank at the end", "{1}{}{a}\r\n\r\n ", {{"shape", 3}}},
        {"a lone LF and a blank at the end", "{1}{}{a}\n ", {{"linebreak", 1}, {"shape", 2}}},
        {"a lone CR and a blank at the end", "{1}{}{a}\r ", {{"linebreak", 1}, {"shape", 2}}},
        {"a lone LF at the end", "{1}{}{a}\n", {{"linebreak", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Summary(CheckStructure(c.bytes, kWin1251, CheckSet::all(), Side::First)), c.expected);
    }
}

TEST(StructureCheckTest, BytesAfterTheLastBraceAreCountedAsBlanksOrQuotedAsText) {
    // Spaces and tabs both count as blanks, so a space, a tab and a space make 3. A single other
    // byte turns everything after the brace into quoted text, in which the tab is written as \x09.
    const struct {
        const char* bytes;
        const char* message;
    } cases[] = {
        {"{1}{}{a} \r\n", "1 blank after the last \"}\""},
        {"{1}{}{a}\t\r\n", "1 blank after the last \"}\""},
        {"{1}{}{a} \t \r\n", "3 blanks after the last \"}\""},
        {"{1}{}{a}.\r\n", "text after the last \"}\": \".\""},
        {"{1}{}{a}\t;\r\n", "text after the last \"}\": \"\\x09;\""},
        // Sixty characters are quoted whole; a longer text is cut there.
        {"{1}{}{a}123456789012345678901234567890123456789012345678901234567890\r\n",
         "text after the last \"}\": \"123456789012345678901234567890123456789012345678901234567890\""},
        {"{1}{}{a}123456789012345678901234567890123456789012345678901234567890X\r\n",
         "text after the last \"}\": \"123456789012345678901234567890123456789012345678901234567890...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<Finding> findings = CheckStructure(c.bytes, kWin1251, CheckSet::all(), Side::First);
        // This has to be an ASSERT, because the first finding is read right after it.
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].check, Check::Trailing);
        EXPECT_EQ(findings[0].message.english(), c.message);
    }
}

// A caller that keeps findings its own way gets every one the list holds, and the same.
TEST(StructureCheckTest, ASinkReceivesTheFindingsTheListHolds) {
    const std::string bytes =
        "{100}{}{a}\n   \n{MSG_1}{}{a}\r\n{1}{}{Ding\x07!}\r\n{1}{}{Hello} \r\n{100}{}{Hello\r\n world}\r\n"
        "{2}{}{b}\r{3}{}{c}.\r\n";
    const std::vector<Finding> listed = CheckStructure(bytes, kWin1251, CheckSet::all(), Side::Second);
    std::vector<Finding> received;
    CheckStructure(bytes, kWin1251, CheckSet::all(), Side::Second,
                   [&](Finding&& finding) { received.push_back(std::move(finding)); });
    SortFindings(received);
    ASSERT_EQ(received.size(), listed.size());
    // The sample has to trigger many checks, or equal lists would say little.
    ASSERT_GE(listed.size(), 8u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].check, listed[i].check);
        EXPECT_EQ(received[i].side, Side::Second);
        EXPECT_EQ(received[i].line, listed[i].line);
        EXPECT_EQ(received[i].key, listed[i].key);
        EXPECT_EQ(received[i].message.english(), listed[i].message.english());
    }
}

TEST(StructureCheckTest, MessagesSayWhatToLookAt) {
    const std::string bytes =
        "{1}{}{a}\r\n{1}{}{b}\r\n{2}{}{Ding\x07\x07}\r\n{3}{}{x}  \r\n{4}{}{y}\r\n and z}\r\n{5}{}{z}\r";
    const std::vector<Finding> findings = CheckStructure(bytes, kWin1251, CheckSet::all(), Side::Second);
    ASSERT_EQ(findings.size(), 6u);
    EXPECT_EQ(findings[0].message.english(), "the key is used on 2 lines: 1, 2; a lookup takes line 2");
    // Columns count from 1: "{2}{}{Ding" takes ten, so the first bell is at 11. The second one is
    // only counted.
    EXPECT_EQ(findings[2].message.english(), "control byte 0x07 at column 11 and 1 more");
    EXPECT_EQ(findings[3].message.english(), "2 blanks after the last \"}\"");
    EXPECT_EQ(findings[4].message.english(),
              "starts with a blank after CR LF: preprocessing joins it to line 5");
    EXPECT_EQ(findings[4].key, "4");
    EXPECT_EQ(findings[5].message.english(),
              "ends in a lone CR, the last byte of the file: preprocessing fails on it");
    for (const Finding& finding : findings) {
        EXPECT_EQ(finding.side, Side::Second);
    }
}

TEST(StructureCheckTest, OnlyTheChosenChecksRun) {
    // "Hello" has the empty key as well.
    const std::string bytes = "Hello\r\n{}{}{a} \n{}{}{b}\r\n";
    // The bytes also hold a stray line, empty keys and a lone LF. None of these is reported, as
    // their checks are not in the set.
    CheckSet checks;
    checks.add(Check::Trailing);
    checks.add(Check::Duplicate);
    EXPECT_EQ(Summary(CheckStructure(bytes, kWin1251, checks, Side::First)),
              (std::vector<Found>{{"duplicate", 1}, {"duplicate", 2}, {"trailing", 2}, {"duplicate", 3}}));
}

TEST(StructureCheckTest, ALinePastedFromAnotherCodePageIsFoundWhenItHasLettersEnough) {
    struct Case {
        const char* what;
        std::string line;
        bool found;
    };
    // The three letters of "Нет" are too few to judge by, while the fourteen of "Загрузка уровня"
    // are enough. The line in capitals is a trap: the bytes of Windows-1251 capitals are small
    // Cyrillic letters in KOI8-R, so it could pass for text in that code page, yet it must not be
    // reported.
    const Case cases[] = {
        {"a sentence in CP866", Dos866("{3}{}{Сохранить игру перед выходом?}"), true},
        {"a sentence in KOI8-R", EncodeUtf8(CodePage::Koi8R, "{3}{}{Загрузка уровня}").bytes, true},
        {"a short word in CP866", Dos866("{3}{}{Нет}"), false},
        {"the file's own code page", Win1251("{3}{}{Сохранить игру перед выходом?}"), false},
        {"capitals of the file's own code page", Win1251("{3}{}{ФАЙЛ-ДАННЫХ [ВЫХОДНОЙ-ФАЙЛ]}"), false},
    };
    const std::string before = Win1251("{1}{}{Новая игра}\r\n{2}{}{Загрузить сохранённую игру}\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = before + c.line + "\r\n";
        const std::vector<Finding> findings = CheckStructure(bytes, kWin1251, CheckSet::all(), Side::First);
        const std::vector<Found> expected = c.found ? std::vector<Found>{{"codepage", 3}} : std::vector<Found>{};
        EXPECT_EQ(Summary(findings), expected);
    }
    const std::string pasted = before + Dos866("{3}{}{Сохранить игру перед выходом?}") + "\r\n";
    const std::vector<Finding> findings = CheckStructure(pasted, kWin1251, CheckSet::all(), Side::First);
    ASSERT_EQ(findings.size(), 1u);
    // The line is quoted as decoded in the code page it seems to come from, so the message shows
    // readable text and not what the file's own code page makes of the bytes.
    EXPECT_EQ(findings[0].message.english(),
              "reads as DOS866, the rest of the file as WIN1251: \"{3}{}{Сохранить игру перед выходом?}\"");
    // Without a code page the file is known to be in, there is nothing to compare lines with.
    EXPECT_TRUE(CheckStructure(pasted, {CodePage::Win1251, FileCodePage::Origin::Assumed}, CheckSet::all(),
                               Side::First)
                    .empty());
}

}  // namespace
}  // namespace lexmeld
