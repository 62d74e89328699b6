#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "translate/Alignment.h"
#include "translate/MessageFile.h"

namespace lexmeld {

/// The text `previous` (a previous version of the original, with its key index) has for the key of
/// entry `index` of `pair`, taken as the entry takes its original (all after the key for a raw
/// entry); nullopt when it lacks the key or the entry has no original.
std::optional<std::string> PreviousText(const MessageFile& previous, const AlignedPair& pair,
                                        std::size_t index);

/// The entries of `pair` whose key `previous` has with another text, ascending: their translations
/// are to be looked at again.
std::vector<std::uint32_t> ChangedOriginals(const MessageFile& previous, const AlignedPair& pair);

/// The keys of a new original in four groups, against its previous version.
struct OriginalChanges {
    /// Keys the previous original lacks, and keys whose text changed but that have no translation:
    /// both are to be translated.
    std::vector<std::string> added;
    /// Keys only the previous original has, in its order.
    std::vector<std::string> removed;
    /// Indexes of the entries whose original changed and that have a translation to look at again.
    std::vector<std::size_t> changed;
    /// How many keys both versions have with the same text.
    std::size_t unchanged = 0;
};

/// Groups the keys of `pair` against `previous`: `changed` is what ChangedOriginals gave, and
/// `translated` tells whether an entry has a translation.
OriginalChanges CompareOriginals(const MessageFile& previous, const AlignedPair& pair,
                                 const std::vector<std::uint32_t>& changed,
                                 const std::function<bool(std::size_t)>& translated);

}  // namespace lexmeld
