/*
 * Trims, counts, classifies and removes tags from decoded text. The trimming functions rest on two
 * scans for blanks, one from each end, and return views into the caller's text, so that text must
 * outlive them. Punctuation lookups go through a bit table filled at compile time from the same
 * list that is handed out as text, which keeps the two in agreement. Only tag removal builds a new
 * string.
 */
#include "quality/TextRules.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "quality/Characters.h"

namespace lexmeld {
namespace {

// pofilter's punctuation: common ASCII marks, quotation marks, inverted marks, Arabic, CJK, Indic,
// Ethiopic and miscellaneous signs.
constexpr std::u32string_view kPunctuation =
    U".,;:!?-@#$%^*_()[]{}/\\'`\"<>"
    U"‘’‛“”„‟′″‴‵‶‷‹›«»"
    U"¿¡"
    U"،؟؛÷"
    U"。、，；！？「」『』【】"
    U"।॥॰"
    U"።፤፣"
    U"…±°¹²³·©®×£¥€";

/// The marks of the list below U+10000 (all of them), one bit each.
class PunctuationTable {
public:
    constexpr PunctuationTable() {
        // U+2019 is 8217, so it sets bit 25 of word 128. A mark at U+10000 or above would index
        // past the array.
        for (const char32_t c : kPunctuation) {
            m_bits[c / 64] |= std::uint64_t{1} << (c % 64);
        }
    }
    // The range test comes first because it keeps the index inside the table for larger
    // characters.
    constexpr bool has(char32_t c) const { return c < 0x10000 && ((m_bits[c / 64] >> (c % 64)) & 1) != 0; }

private:
    std::array<std::uint64_t, 0x10000 / 64> m_bits{};
};

constexpr PunctuationTable kPunctuationTable;

}  // namespace

std::u32string_view PunctuationMarks() {
    return kPunctuation;
}

std::u32string_view StripStart(std::u32string_view text) {
    return text.substr(LeadingSpace(text).size());
}

std::u32string_view StripEnd(std::u32string_view text) {
    return text.substr(0, text.size() - TrailingSpace(text).size());
}

std::u32string_view Strip(std::u32string_view text) {
    return StripEnd(StripStart(text));
}

std::u32string_view LeadingSpace(std::u32string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsSpace(text[n])) {
        ++n;
    }
    return text.substr(0, n);
}

std::u32string_view TrailingSpace(std::u32string_view text) {
    std::size_t n = 0;
    // The size test stops an all-blank text before the index would wrap below zero.
    while (n < text.size() && IsSpace(text[text.size() - 1 - n])) {
        ++n;
    }
    return text.substr(text.size() - n);
}

std::size_t CountOf(std::u32string_view text, std::u32string_view needle) {
    if (needle.empty()) {
        // As in Python, an empty needle fits before each character and at the end: 4 times in
        // "abc".
        return text.size() + 1;
    }
    const char32_t first = needle.front();
    if (needle.size() == 1) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), first));
    }
    const std::u32string_view rest = needle.substr(1);
    std::size_t count = 0;
    for (std::size_t at = 0; at + needle.size() <= text.size();) {
        if (text[at] == first && text.substr(at + 1, rest.size()) == rest) {
            ++count;
            // Skipping the whole match keeps matches from overlapping, so "aa" counts once in
            // "aaa".
            at += needle.size();
        } else {
            ++at;
        }
    }
    return count;
}

bool IsPunctuation(char32_t c) {
    return kPunctuationTable.has(c);
}

std::u32string WithoutTags(std::u32string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t from = 0;
    ForEachTag(text, [&](std::u32string_view tag) {
        // The tag is a view into the text itself, so the pointer difference is its offset.
        const auto open = static_cast<std::size_t>(tag.data() - text.data());
        result.append(text, from, open - from);
        from = open + tag.size();
    });
    result.append(text, from);
    return result;
}

}  // namespace lexmeld
