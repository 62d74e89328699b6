#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "translate/Alignment.h"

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

/// The entries of a pair by the hash of their original text and of its near form, for suggestions:
/// about 24 bytes an entry, and the texts themselves are read again only for the entries a hash
/// names. The originals do not change while a pair is open; translations are asked for each time.
/// It is of the pair it was made from, which forEntry() is given again.
class SuggestionIndex {
public:
    explicit SuggestionIndex(const AlignedPair& pair);

    /// The distinct translations (`translationOf` each entry) the other entries give to entry
    /// `index`'s original text, exact matches first, each group in entry order; none for an entry
    /// without an original.
    std::vector<Suggestion> forEntry(const AlignedPair& pair, std::size_t index,
                                     const std::function<std::string(std::size_t)>& translationOf) const;

private:
    using Slot = std::pair<std::uint64_t, std::uint32_t>;
    std::vector<Slot> m_exact;
    std::vector<Slot> m_near;
};

}  // namespace lexmeld
