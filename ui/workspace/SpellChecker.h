#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::ui {

/// What the translation editor asks of a spell checker about the words of a translation (UTF-8).
/// Calls come from the window's thread only.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;

    /// Whether the dictionary (the user's own words included) knows the word.
    virtual bool isCorrect(std::string_view word) = 0;
    /// Words the misspelled `word` may have been meant as, the likeliest first.
    virtual std::vector<std::string> suggestions(std::string_view word) = 0;
    /// Adds the word to the user's own words, so that it is correct from now on and in later sessions.
    /// Throws lexmeld::Error when it cannot be kept.
    virtual void addToDictionary(std::string_view word) = 0;
};

}  // namespace lexmeld::ui
