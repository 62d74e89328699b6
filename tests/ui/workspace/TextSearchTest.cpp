/*
 * Tests the search for a text within UTF-8 strings, with case and whole words as options, and the
 * replacing built on the same matches. A TextSearch is made once from needle and options and then
 * applied to many texts. Matches are byte offsets and lengths, so a Cyrillic letter counts as two.
 */
#include "ui/workspace/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexmeld::testing {
namespace {

using ui::SearchOptions;
using ui::TextMatch;
using ui::TextSearch;

TEST(TextSearchTest, FindsInAnyCaseOfTheThreeCodePagesLettersAndWholeWordsAsAsked) {
    const SearchOptions anyCase{.wholeWords = false, .matchCase = false};
    const SearchOptions words{.wholeWords = true, .matchCase = false};
    const SearchOptions exact{.wholeWords = false, .matchCase = true};
    // In "Ёлка и ёлка" the second match starts at 12: 8 bytes of the first word, a blank, 2 bytes
    // of "и" and another blank. In "аааа а" the search goes on behind a match, so the pairs at 0
    // and 4 are found but not one at 2.
    const struct {
        const char* name;
        const char* needle;
        SearchOptions options;
        const char* text;
        std::vector<TextMatch> matches;  ///< byte offsets and lengths in the UTF-8 text
    } cases[] = {
        {"Cyrillic capitals", "ДВЕРЬ", anyCase, "Дверь заперта", {{0, 10}}},
        {"Ё as ё", "ёлка", anyCase, "Ёлка и ёлка", {{0, 8}, {12, 8}}},
        {"Latin and Cyrillic together", "ok, ДА", anyCase, "OK, да!", {{0, 8}}},
        {"the case asked for", "ДВЕРЬ", exact, "Дверь заперта", {}},
        {"within a word", "игр", anyCase, "Игры и игроки", {{0, 6}, {12, 6}}},
        {"never a word of its own", "игр", words, "Игры и игроки", {}},
        {"whole words at both ends", "игры", words, "Игры, не игры", {{0, 8}, {15, 8}}},
        // A naive \b counts only ASCII letters as a word's: "ok" after "ок" would be a word of its own.
        {"a Cyrillic letter next to a Latin word", "ok", words, "окok ok", {{7, 2}}},
        {"a digit or _ next to it", "on", words, "on1 _on on", {{8, 2}}},
        {"matches do not overlap", "аа", anyCase, "аааа а", {{0, 4}, {4, 4}}},
        {"an empty needle finds nothing", "", anyCase, "текст", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSearch search(c.needle, c.options);
        EXPECT_EQ(search.find(c.text), c.matches);
        // The quick yes-or-no answer must agree with the full list, also for an empty needle.
        EXPECT_EQ(search.foundIn(c.text), !c.matches.empty());
    }
}

TEST(TextSearchTest, ReplacesEveryMatchAndNothingElse) {
    const TextSearch words("игра", {.wholeWords = true, .matchCase = true});
    // "Игра" stays because case matters here, and the marks behind the replaced words are kept.
    EXPECT_EQ(words.replace("игра, Игра, игра! игрок", "партия"), "партия, Игра, партия! игрок");
    EXPECT_EQ(words.replace("нет", "партия"), "нет");
    const TextSearch folded("ё", {.wholeWords = false, .matchCase = false});
    // The replacement goes in as given and does not take on the case of what it replaces: the
    // capital "Ё" becomes a small "е".
    EXPECT_EQ(folded.replace("Ёж и ёлка", "е"), "еж и елка");
}

}  // namespace
}  // namespace lexmeld::testing
