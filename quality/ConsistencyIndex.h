#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quality/Check.h"
#include "quality/TextChecks.h"

namespace lexmeld {

/// The texts of every entry of a pair, for the checks of one entry among the others as a translator
/// types it: inconsistent and reused with the meaning ConsistencyCheck gives them (the same usual
/// text, the same messages), one entry at a time. Texts and keys are UTF-8.
class ConsistencyIndex {
public:
    /// Sets the texts of the entry with `key`, replacing those it had. `order` is its place in the
    /// pair (its line in the original, say): of texts as many keys have, the first one is the usual one.
    void set(const std::string& key, std::string original, std::string translation, std::size_t order);
    /// Forgets the entry with `key`; nothing when there is none.
    void erase(const std::string& key);
    std::size_t size() const { return m_entries.size(); }

    /// The findings of inconsistent and reused, those of `checks`, for the entry with `key` were its
    /// texts `original` and `translation` (what the index holds for that key is left out). In check order.
    std::vector<TextFinding> check(const std::string& key, std::string_view original, std::string_view translation,
                                   const CheckSet& checks) const;

private:
    struct Texts {
        std::string original;
        std::string translation;
        std::size_t order = 0;
    };
    using Keys = std::set<std::pair<std::size_t, std::string>>;

    std::vector<TextFinding> among(Check check, const std::string& key, std::string_view group,
                                   std::string_view own, std::size_t ownOrder) const;

    std::unordered_map<std::string, Texts> m_entries;
    std::unordered_map<std::string, Keys> m_byOriginal;
    std::unordered_map<std::string, Keys> m_byTranslation;
};

}  // namespace lexmeld
