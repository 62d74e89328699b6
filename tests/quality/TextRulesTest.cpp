/*
 * Checks the punctuation lookup and the needle counter against plainer workings of the same rules:
 * a search of the mark list and a left-to-right string search.
 */
#include "quality/TextRules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lexmeld {
namespace {

TEST(TextRulesTest, ThePunctuationTableHoldsTheMarksOfTheListAndNoOthers) {
    std::size_t wrong = 0;
    std::size_t marks = 0;
    for (char32_t c = 0; c < 0x30000; ++c) {
        const bool listed = PunctuationMarks().find(c) != std::u32string_view::npos;
        wrong += IsPunctuation(c) != listed ? 1 : 0;
        marks += listed ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);
    // Falls short if the list repeats a mark or holds one from 0x30000 up.
    EXPECT_EQ(marks, PunctuationMarks().size());
}

/// Occurrences of `needle` from the left, not overlapping, found by the string's own search.
std::size_t Searched(std::u32string_view text, std::u32string_view needle) {
    std::size_t count = 0;
    // Three blanks hold a needle of two once: the search resumes at 2, past the match.
    for (std::size_t at = text.find(needle); at != std::u32string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

TEST(TextRulesTest, CountingANeedleAgreesWithSearchingForItOnGeneratedTexts) {
    static constexpr std::u32string_view kCharacters = U"a  \\\\1.°";
    const std::u32string_view needles[] = {U" ", U"  ", U"\\", U"\\\\", U"1.1", U"1°", U"aa a"};
    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        std::u32string text(random() % 24, U' ');
        for (char32_t& c : text) {
            c = kCharacters[random() % kCharacters.size()];
        }
        for (const std::u32string_view needle : needles) {
            EXPECT_EQ(CountOf(text, needle), Searched(text, needle));
        }
    }
    // Searched would loop forever on an empty needle, so this case stands apart: one match before
    // each of 3 characters and one at the end.
    EXPECT_EQ(CountOf(U"abc", U""), 4u);
}

}  // namespace
}  // namespace lexmeld
