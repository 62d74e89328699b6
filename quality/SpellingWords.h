#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lexmeld {

/// The writing system a word's letters belong to, for telling which words a dictionary can judge.
enum class Script : std::uint8_t { Latin, Cyrillic };

/// A word of a text, by its place in the text's characters.
struct WordSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

/// The words of a text to check the spelling of, from the left: runs of letters, with apostrophes and
/// hyphens inside them ("don't", "кто-нибудь"), that hold a letter of `script` and are at least two
/// letters long. Printf placeholders, XML tags, backslash escapes ("\n", "\x1B") and their letters are
/// passed over, and so are words with a digit or an underscore (numbers, names of things in a program)
/// and an ending in brackets straight after its word ("сигнала(ов)").
std::vector<WordSpan> SpellingWords(std::u32string_view text, Script script);

}  // namespace lexmeld
