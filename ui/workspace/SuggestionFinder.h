#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "translate/Suggestions.h"
#include "ui/workspace/ZeroedArray.h"

namespace lexmeld::ui {

class SessionEntries;

/// A short hash of a UTF-8 text, never 0: the finders of the Translate window keep one for each entry
/// and read the texts a hash names again to tell a match from a collision.
std::uint16_t ShortTextHash(std::string_view text);

/// The translations given elsewhere in a pair to an entry's original text, as the session's
/// suggestions are (exact matches first, then near ones, each group in entry order), found without a
/// copy of the texts: only a short hash of each original and of its near form is kept, four bytes an
/// entry, and the originals a hash names are read again to tell a match from a collision.
class SuggestionFinder {
public:
    /// At most this many suggestions are given, one for each key that takes one.
    static constexpr std::size_t kMost = 9;

    explicit SuggestionFinder(std::size_t count);

    /// Hashes the originals of entries [begin, end). Every entry is hashed before the first find();
    /// another thread may do it holding the session's lock.
    void index(const SessionEntries& entries, std::size_t begin, std::size_t end);
    std::vector<Suggestion> find(const SessionEntries& entries, std::size_t index) const;
    /// The ShortTextHash of each entry's original once index() went through it; 0 for an entry without
    /// an original text.
    const ZeroedArray<std::uint16_t>& originalHashes() const { return m_exact; }

private:
    ZeroedArray<std::uint16_t> m_exact;
    ZeroedArray<std::uint16_t> m_near;
};

}  // namespace lexmeld::ui
