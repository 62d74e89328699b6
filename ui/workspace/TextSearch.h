#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::ui {

struct SearchOptions {
    /// A match must not have a letter, a digit or "_" (Cyrillic letters included) right before or
    /// after it.
    bool wholeWords = false;
    /// Letters match only in the same case; otherwise "ДВЕРЬ" finds "дверь", "Ё" finds "ё", "A"
    /// finds "a".
    bool matchCase = false;

    bool operator==(const SearchOptions&) const = default;
};

/// Where a match is in a UTF-8 text: its first byte and how many bytes it takes.
struct TextMatch {
    std::size_t offset = 0;
    std::size_t length = 0;

    bool operator==(const TextMatch&) const = default;
};

/// A text to look for in UTF-8 texts, character by character, the case of letters of the three code
/// pages folded unless told otherwise.
class TextSearch {
public:
    TextSearch() = default;
    TextSearch(std::string_view needle, SearchOptions options);

    /// True for an empty needle, which matches nothing.
    bool empty() const { return m_needle.empty(); }
    /// The matches in `text`, left to right, none overlapping another.
    std::vector<TextMatch> find(std::string_view text) const;
    bool foundIn(std::string_view text) const;
    /// `text` with every match replaced by `replacement`; `text` itself when nothing matches.
    std::string replace(std::string_view text, std::string_view replacement) const;

private:
    void scan(std::string_view text, bool firstOnly, std::vector<TextMatch>& matches) const;

    std::u32string m_needle;
    SearchOptions m_options;
};

}  // namespace lexmeld::ui
