/*
 * Compares small original and translation files, written out in the code, as the pair checks see
 * them. The texts go into two LineBuffers, each handed to CheckPair with its own code page, and
 * the findings come back as a list or through a callback. The tests pin down which line a repeated
 * key stands for, that the callback delivers what the list holds, and that each side is decoded on
 * its own.
 */
#include "quality/PairCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace lexmeld {
namespace {

// check, side, line, key, line of the original
using Found = std::tuple<std::string, Side, std::size_t, std::string, std::size_t>;

std::vector<Found> Check(const std::string& original, CodePage originalCodePage, const std::string& translation,
                         CodePage translationCodePage) {
    LineBuffer first;
    first.setText(original);
    LineBuffer second;
    second.setText(translation);
    std::vector<Found> found;
    for (const Finding& finding :
         CheckPair({first, originalCodePage}, {second, translationCodePage}, CheckSet::all())) {
        found.emplace_back(CheckName(finding.check), finding.side, finding.line, finding.key, finding.otherLine);
    }
    return found;
}

TEST(PairCheckTest, KeysFieldsAndTextsAreComparedAtTheLinesALookupTakes) {
    const std::string original =
        "# Main menu\r\n"
        "{100}{}{New game}\r\n"
        "{101}{menu.acm}{Load game}\r\n"
        "{102}{}{Quit}\r\n"
        "{103}{}{Old text}\r\n"
        "{103}{}{Options...}\r\n"
        "{104}{}{Broken\r\n";
    // Of the two lines with key 100 the second counts, whose text is as the original's.
    const std::string translation =
        "{100}{}{Старая игра!}\r\n"
        "{101}{}{Загрузить игру}\r\n"
        "{100}{}{Новая игра}\r\n"
        "{103}{}{Настройки…}\r\n"
        "{104}{}{Сломано}\r\n"
        "{999}{}{Старое}\r\n";
    const std::vector<Found> expected = {
        {"untranslated", Side::First, 4, "102", 0},
        {"field", Side::Second, 2, "101", 3},
        {"endpunc", Side::Second, 4, "103", 6},
        {"obsolete", Side::Second, 6, "999", 0},
    };
    // The original is plain ASCII, which has the same bytes in Windows-1251, so only the
    // translation needs encoding.
    EXPECT_EQ(Check(original, CodePage::Win1251,
                    EncodeUtf8(CodePage::Win1251, translation).bytes, CodePage::Win1251),
              expected);
}

// A caller that keeps findings its own way gets every one the list holds, and the same.
TEST(PairCheckTest, ASinkReceivesTheFindingsTheListHolds) {
    LineBuffer first;
    first.setText(
        "{100}{}{New game}\r\n{101}{menu.acm}{Load game}\r\n{102}{}{Quit}\r\n{103}{}{Options...}\r\n"
        "{104}{}{You have %d caps.}\r\n");
    LineBuffer second;
    second.setText(
        "{101}{}{Load game}\r\n{100}{}{New game}\r\n{103}{}{Options}\r\n{104}{}{caps}\r\n"
        "{999}{}{Old}\r\n");
    const std::vector<Finding> listed =
        CheckPair({first, CodePage::Win1251}, {second, CodePage::Win1251}, CheckSet::all());
    std::vector<Finding> received;
    CheckPair({first, CodePage::Win1251}, {second, CodePage::Win1251}, CheckSet::all(),
              [&](Finding&& finding) { received.push_back(std::move(finding)); });
    // The loop below compares index by index, so the received findings are sorted first; the test
    // does not rely on the order in which the callback gets them.
    SortFindings(received);
    ASSERT_EQ(received.size(), listed.size());
    // Two empty lists would agree as well, so the sample has to yield a fair number of findings.
    ASSERT_GE(listed.size(), 6u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].check, listed[i].check);
        EXPECT_EQ(received[i].side, listed[i].side);
        EXPECT_EQ(received[i].line, listed[i].line);
        EXPECT_EQ(received[i].otherLine, listed[i].otherLine);
        EXPECT_EQ(received[i].key, listed[i].key);
        EXPECT_EQ(received[i].message.english(), listed[i].message.english());
    }
}

TEST(PairCheckTest, EachSideIsReadInItsOwnCodePage) {
    // The same FIELD in the two code pages is the same FIELD.
    const std::string original = EncodeUtf8(CodePage::Dos866, "{1}{Меню}{Сохранить}\r\n").bytes;
    const std::string translation = EncodeUtf8(CodePage::Koi8R, "{1}{Меню}{сохранить}\r\n").bytes;
    // The TEXTs differ only in the case of their first letter: that still counts as unchanged, and
    // is a startcaps finding besides. There is no field finding, although the FIELD has different
    // bytes in the two files.
    EXPECT_EQ(Check(original, CodePage::Dos866, translation, CodePage::Koi8R),
              (std::vector<Found>{{"unchanged", Side::Second, 1, "1", 1}, {"startcaps", Side::Second, 1, "1", 1}}));
    // Read in one wrong code page the two texts have nothing in common.
    for (const Found& found : Check(original, CodePage::Win1251, translation, CodePage::Win1251)) {
        EXPECT_NE(std::get<0>(found), "unchanged");
    }
}

}  // namespace
}  // namespace lexmeld
