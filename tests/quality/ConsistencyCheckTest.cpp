/*
 * Checks that one original text has one translation and one translation serves one original, over
 * whole pairs of files and over single entries. The first tests encode UTF-8 strings as pairs, add
 * them to a ConsistencyCheck and compare its findings with written-out messages. A generated pair
 * then goes through both ConsistencyCheck and ConsistencyIndex, which must agree key by key, and
 * the last test drives the index alone. Entries must be in place before findings are asked for,
 * since each text is judged against the others.
 */
#include "quality/ConsistencyCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "quality/Characters.h"
#include "quality/ConsistencyIndex.h"

namespace lexmeld {
namespace {

CheckSet BothChecks() {
    CheckSet checks;
    checks.add(Check::Inconsistent);
    checks.add(Check::Reused);
    return checks;
}

/// A pair of message files of UTF-8 lines, held in a code page.
struct Pair {
    // The checks get bytes as they would stand in a file of that code page, while the cases stay
    // readable as UTF-8.
    Pair(const std::string& original, const std::string& translation, CodePage pageOfBoth = CodePage::Win1251)
        : codePage(pageOfBoth) {
        first.setText(EncodeUtf8(codePage, original).bytes);
        second.setText(EncodeUtf8(codePage, translation).bytes);
    }
    PairSide originalSide() const { return {first, codePage}; }
    PairSide translationSide() const { return {second, codePage}; }

    LineBuffer first;
    LineBuffer second;
    CodePage codePage;
};

// check, key, line of the translation, message
using Found = std::tuple<std::string, std::string, std::size_t, std::string>;

// Keys are compared as the finding gives them, undecoded, which works because the cases keep to
// ASCII keys. With one pair added its number must be 0, as pairs are numbered in the order of add.
std::vector<Found> Findings(const Pair& pair) {
    ConsistencyCheck consistency;
    consistency.add(pair.originalSide(), pair.translationSide(), "ru.msg");
    std::vector<Found> found;
    for (const PairFinding& finding : consistency.findings(BothChecks())) {
        EXPECT_EQ(finding.pair, 0u);
        found.emplace_back(CheckName(finding.finding.check), finding.finding.key, finding.finding.line,
                           finding.finding.message.english());
    }
    return found;
}

TEST(ConsistencyCheckTest, TheKeysOfAnUnusualTextAreFoundNamingTheOthers) {
    struct Case {
        const char* name;
        std::string original;
        std::string translation;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {"the usual translation is the one most keys have",
         "{1}{}{Open}\r\n{2}{}{Open}\r\n{3}{}{Open}\r\n",
         "{1}{}{Открыть}\r\n{2}{}{Открой}\r\n{3}{}{Открыть}\r\n",
         {{"inconsistent", "2", 2,
           "the same original is translated otherwise at 2 other keys: \"Открыть\" (1, 3)"}}},
        {"of two as common, the one that comes first", "{1}{}{Open}\r\n{2}{}{Open}\r\n",
         "{2}{}{Открой}\r\n{1}{}{Открыть}\r\n",
         {{"inconsistent", "2", 1, "the same original is translated otherwise at 1 other key: \"Открыть\" (1)"}}},
        {"one translation for two originals", "{1}{}{Close}\r\n{2}{}{Close}\r\n{3}{}{Shut}\r\n",
         "{1}{}{Закрыть}\r\n{2}{}{Закрыть}\r\n{3}{}{Закрыть}\r\n",
         {{"reused", "3", 3, "the same translation is given to the originals of 2 other keys: \"Close\" (1, 2)"}}},
        {"every other text is named, the most used first",
         "{1}{}{Yes}\r\n{2}{}{Yes}\r\n{3}{}{Yes}\r\n{4}{}{Yes}\r\n{5}{}{Yes}\r\n",
         "{1}{}{Ну да}\r\n{2}{}{Да}\r\n{3}{}{Да}\r\n{4}{}{Ага}\r\n{5}{}{Ага}\r\n",
         {{"inconsistent", "1", 1,
           "the same original is translated otherwise at 4 other keys: \"Да\" (2, 3); \"Ага\" (4, 5)"},
          {"inconsistent", "4", 4,
           "the same original is translated otherwise at 3 other keys: \"Да\" (2, 3); \"Ну да\" (1)"},
          {"inconsistent", "5", 5,
           "the same original is translated otherwise at 3 other keys: \"Да\" (2, 3); \"Ну да\" (1)"}}},
        {"blank and empty texts take no part, nor lines of another shape",
         "{1}{}{Open}\r\n{2}{}{Open}\r\n{3}{}{Open}\r\n{4}{}{Open}\r\n{5}{}{ }\r\n{6}{}{  }\r\n",
         "{1}{}{Открыть}\r\n{2}{}{}\r\n{3}{}{ }\r\n{4}{}{Открой\r\n{5}{}{Пусто}\r\n{6}{}{Пусто}\r\n",
         {}},
        {"a key counts at its last line in either file",
         "{1}{}{Open}\r\n{2}{}{Close}\r\n{2}{}{Open}\r\n",
         "{1}{}{Открыть}\r\n{2}{}{Открой}\r\n{2}{}{Открыть}\r\n",
         {}},
        {"long keys are told apart by their bytes",
         "{menu.file.open}{}{Open}\r\n{menu.file.open2}{}{Open}\r\n{menu.file.open}{}{Open}\r\n",
         "{menu.file.open2}{}{Открой}\r\n{menu.file.open}{}{Открыть}\r\n",
         {{"inconsistent", "menu.file.open", 2,
           "the same original is translated otherwise at 1 other key: \"Открой\" (menu.file.open2)"}}},
        {"texts differ by their characters, case and blanks included",
         "{1}{}{Open}\r\n{2}{}{open}\r\n{3}{}{Open }\r\n", "{1}{}{Открыть}\r\n{2}{}{Открой}\r\n{3}{}{Закрыть}\r\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Findings(Pair(c.original, c.translation)), c.expected);
    }
}

TEST(ConsistencyCheckTest, AMessageShowsTheFirstKeysAndCountsTheRest) {
    std::string original;
    std::string translation;
    // Keys 1 to 8 share one translation, key 9 has its own, and keys 10 to 14 get five more, since
    // key % 5 runs from 0 to 4. The usual translation covers 8 of the 14 keys, so 6 are reported.
    for (int key = 1; key <= 9; ++key) {
        original += "{" + std::to_string(key) + "}{}{Stimpak}\r\n";
        translation += "{" + std::to_string(key) + "}{}{" + (key == 9 ? "Стимпак" : "Стимулятор") + "}\r\n";
    }
    for (int key = 10; key <= 14; ++key) {
        original += "{" + std::to_string(key) + "}{}{Stimpak}\r\n";
        translation += "{" + std::to_string(key) + "}{}{Аптечка " + std::to_string(key % 5) + "}\r\n";
    }
    const std::vector<Found> found = Findings(Pair(original, translation));
    ASSERT_EQ(found.size(), 6u);
    // The first finding is for key 9. Its 13 others are the 8 usual keys plus 5, though only five
    // keys of a text and three texts are shown; the count must include what the ellipses hide.
    EXPECT_EQ(std::get<3>(found.front()),
              "the same original is translated otherwise at 13 other keys: \"Стимулятор\" (1, 2, 3, 4, 5, …); "
              "\"Аптечка 0\" (10); \"Аптечка 1\" (11); …");
}

// Files of a pair of folders are checked together; a text reads the same in every code page, and a
// key of another pair is named with its file.
TEST(ConsistencyCheckTest, PairsOfFoldersAreCheckedTogetherWhateverTheirCodePages) {
    const Pair menu("{1}{}{Save game}\r\n{2}{}{Quit}\r\n", "{1}{}{Сохранить игру}\r\n{2}{}{Выход}\r\n",
                    CodePage::Win1251);
    const Pair dialog("{1}{}{Save game}\r\n{7}{}{Exit}\r\n", "{1}{}{Записать игру}\r\n{7}{}{Выход}\r\n",
                      CodePage::Koi8R);
    const Pair help("{5}{}{Save game}\r\n", "{5}{}{Сохранить игру}\r\n", CodePage::Dos866);
    ConsistencyCheck consistency;
    EXPECT_TRUE(consistency.findings(BothChecks()).empty());
    // The order of these calls gives the pair numbers 0, 1 and 2 and settles ties: Выход stands
    // once for Quit and once for Exit, so the earlier menu.msg sets the norm and key 7 of
    // dialog.msg is reported.
    consistency.add(menu.originalSide(), menu.translationSide(), "menu.msg");
    consistency.add(dialog.originalSide(), dialog.translationSide(), "dialog.msg");
    consistency.add(help.originalSide(), help.translationSide(), "help.msg");
    std::vector<std::tuple<std::size_t, std::string, std::string>> found;
    for (const PairFinding& finding : consistency.findings(BothChecks())) {
        found.emplace_back(finding.pair, finding.finding.key, finding.finding.message.english());
    }
    // Key 1 exists in two files and counts as two entries: Сохранить игру has two uses, in
    // menu.msg and help.msg, against one Записать игру, which leaves the dialog's key 1 as the odd
    // one.
    const std::vector<std::tuple<std::size_t, std::string, std::string>> expected = {
        {1, "1",
         "the same original is translated otherwise at 2 other keys: \"Сохранить игру\" (1 (menu.msg), 5 "
         "(help.msg))"},
        {1, "7", "the same translation is given to the original of 1 other key: \"Quit\" (2 (menu.msg))"},
    };
    EXPECT_EQ(found, expected);
}

/// The findings of the pair check against those of the editor's index on a generated pair of
/// `lineCount` lines and keys below `keys`, which has at least `findings` keys with findings.
void ExpectTheIndexFindsWhatThePairCheckFinds(int lineCount, unsigned keys, std::size_t findings) {
    // Texts drawn from a few of each, so that most of them repeat, or from numbered ones translated alike
    // most of the time; keys of up to nine bytes, some twice.
    std::mt19937 random(5);
    const std::vector<std::string> originals = {"Open", "Close", "Shut", "Yes", "Yes.", "Stimpak"};
    const std::vector<std::string> translations = {"Открыть", "Закрыть", "Да", "Стимулятор", "Стимпак", "Да."};
    const bool few = lineCount < 1000;
    std::string original;
    std::string translation;
    for (int line = 0; line < lineCount; ++line) {
        const std::string key = std::to_string(random() % keys) + (line % 7 == 0 ? "_longkey" : "");
        if (few) {
            original += "{" + key + "}{}{" + originals[random() % originals.size()] + "}\r\n";
            translation += "{" + key + "}{}{" + translations[random() % translations.size()] + "}\r\n";
        } else {
            const unsigned text = random() % 3000;
            // About one line in five takes the translation of the next number, which can break
            // both rules. Text 4 with other 5 gives "Yes. 4" the translation "Да. 2", the one
            // "Stimpak 5" usually has; text 4 drawn again without the shift gives "Стимпак 2", so
            // its original has two.
            const unsigned other = random() % 5 == 0 ? text + 1 : text;
            original += "{" + key + "}{}{" + originals[text % originals.size()] + " " + std::to_string(text) + "}\r\n";
            translation += "{" + key + "}{}{" + translations[other % translations.size()] + " " +
                           std::to_string(other / 2) + "}\r\n";
        }
    }
    const Pair pair(original, translation, CodePage::Dos866);

    std::map<std::string, std::vector<std::string>> byPair;
    ConsistencyCheck consistency;
    consistency.add(pair.originalSide(), pair.translationSide(), "ru.msg");
    for (const PairFinding& finding : consistency.findings(BothChecks())) {
        byPair[DecodeToUtf8(CodePage::Dos866, finding.finding.key)].push_back(
            std::string(CheckName(finding.finding.check)) + ": " + finding.finding.message.english());
    }
    // Two empty maps would compare equal below, so the generated pair must first prove to hold
    // enough findings.
    ASSERT_GT(byPair.size(), findings);

    // The editor's index, filled as a session would fill it: the last line of each key of both files.
    auto lastTexts = [](const LineBuffer& lines) {
        std::map<std::string, std::pair<std::string, std::size_t>> texts;
        for (std::size_t i = 0; i < lines.count(); ++i) {
            const std::string line = DecodeToUtf8(CodePage::Dos866, lines.line(i));
            const std::size_t keyEnd = line.find('}');
            // For "{12}{}{Open}" keyEnd is 3: the key is the 2 bytes from 1, the text starts at 7,
            // past "}{}{", and 12 - 3 - 5 leaves its 4 bytes. Assigning lets a later line of the
            // same key replace an earlier one.
            texts[line.substr(1, keyEnd - 1)] = {line.substr(keyEnd + 4, line.size() - keyEnd - 5), i};
        }
        return texts;
    };
    const auto originalTexts = lastTexts(pair.first);
    const auto translationTexts = lastTexts(pair.second);
    ConsistencyIndex index;
    for (const auto& [key, text] : originalTexts) {
        if (const auto found = translationTexts.find(key); found != translationTexts.end()) {
            // The map runs through keys in string order, "10" before "2", so the line in the
            // original is handed over to give the entry its place in the file.
            index.set(key, text.first, found->second.first, text.second);
        }
    }
    std::map<std::string, std::vector<std::string>> byEntry;
    for (const auto& [key, text] : originalTexts) {
        if (const auto found = translationTexts.find(key); found != translationTexts.end()) {
            for (const TextFinding& finding : index.check(key, text.first, found->second.first, BothChecks())) {
                byEntry[key].push_back(std::string(CheckName(finding.check)) + ": " + finding.message.english());
            }
        }
    }
    EXPECT_EQ(byEntry, byPair);
}

// The checks of one entry as the editor asks for them give what the checks of the whole pair give: on a
// pair of a few texts, and on one of enough keys that the groups of texts are found in several pieces.
TEST(ConsistencyCheckTest, TheIndexOfAnEditorFindsWhatThePairCheckFinds) {
    struct Case {
        const char* name;
        int lines;
        unsigned keys;
        std::size_t findings;  // at least
    };
    // The 400 lines stay under the limit of 1000 and draw from the six short texts, while 2500
    // lines take the numbered ones; the last number is how many keys with findings must be
    // exceeded.
    const Case cases[] = {{"a few texts", 400, 300, 20}, {"groups in several pieces", 2500, 2000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTheIndexFindsWhatThePairCheckFinds(c.lines, c.keys, c.findings);
    }
}

TEST(ConsistencyIndexTest, AnEntryIsCheckedWithTheTextBeingTyped) {
    ConsistencyIndex index;
    index.set("1", "Open", "Открыть", 0);
    index.set("2", "Open", "Открыть", 1);
    index.set("3", "Open", "Открыть", 2);
    index.set("4", "Close", "Закрыть", 3);
    index.set("5", "Close", "Закрыть", 4);
    EXPECT_TRUE(index.check("3", "Open", "Открыть", BothChecks()).empty());

    // The index still holds Открыть for key 3, and the typed text stands in for it: the others
    // with Open are 1 and 2, not 3 itself, and Закрыть already belongs to Close at 4 and 5, so one
    // edit breaks both rules.
    const std::vector<TextFinding> typed = index.check("3", "Open", "Закрыть", BothChecks());
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].check, Check::Inconsistent);
    EXPECT_EQ(typed[0].message.english(),
              "the same original is translated otherwise at 2 other keys: \"Открыть\" (1, 2)");
    EXPECT_EQ(typed[1].check, Check::Reused);
    EXPECT_EQ(typed[1].message.english(), "the same translation is given to the originals of 2 other keys: \"Close\" (4, 5)");

    // Once kept, the new text is the one the others are measured against; gone, it takes no part.
    index.set("3", "Open", "Открой", 2);
    index.set("2", "Open", "Открой", 1);
    // Now Открой has two keys and Открыть only key 1, so the untouched key 1 becomes the unusual
    // one. With 2 and 3 erased, it is the only Open left and has nothing to differ from.
    EXPECT_EQ(index.check("1", "Open", "Открыть", BothChecks()).size(), 1u);
    index.erase("2");
    index.erase("3");
    EXPECT_TRUE(index.check("1", "Open", "Открыть", BothChecks()).empty());
    EXPECT_EQ(index.size(), 3u);
}

}  // namespace
}  // namespace lexmeld
