#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::ui {

/// A word of a text that the dictionary does not know, by its place among the text's characters.
struct MisspelledWord {
    std::size_t offset = 0;
    std::size_t length = 0;

    bool operator==(const MisspelledWord&) const = default;
};

/// What the translation editor asks of a spell checker about a translation as it is typed. Calls
/// come from the window's thread only.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;

    /// The words of `text` that the dictionary (the user's own words included) does not know, left to
    /// right.
    virtual std::vector<MisspelledWord> misspellings(std::u32string_view text) = 0;
    /// Words the misspelled `word` (UTF-8) may have been meant as, the likeliest first.
    virtual std::vector<std::string> suggestions(std::string_view word) = 0;
    /// Adds the word (UTF-8) to the user's own words, so that it is known from now on and in later
    /// sessions. Throws lexmeld::Error when it cannot be kept.
    virtual void addToDictionary(std::string_view word) = 0;
};

}  // namespace lexmeld::ui
