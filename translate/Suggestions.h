#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "translate/Entry.h"

namespace lexmeld {

/// A translation given elsewhere to the same original text.
struct Suggestion {
    std::string text;
    /// The original texts are equal byte for byte; otherwise they differ only in letter case, runs of
    /// blanks, and blanks and punctuation at the ends.
    bool exact = false;
};

/// The form of an original text that near matches share (see Suggestion::exact).
std::string NearForm(std::string_view text);

/// The translated entries of a session by original text, for suggestions.
class SuggestionIndex {
public:
    explicit SuggestionIndex(const std::vector<Entry>& entries);

    /// The distinct translations the other entries give to entry `index`'s original text, exact
    /// matches first, each group in entry order; none for an entry without an original.
    std::vector<Suggestion> forEntry(std::size_t index) const;

private:
    const std::vector<Entry>& m_entries;
    std::unordered_map<std::string, std::vector<std::size_t>> m_exact;
    std::unordered_map<std::string, std::vector<std::size_t>> m_near;
};

}  // namespace lexmeld
