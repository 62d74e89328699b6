#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "translate/Entry.h"
#include "translate/MessageFile.h"

namespace lexmeld {

/// Compares the entries' originals with a previous version of the original: an entry whose key the
/// previous version has with another text gets previousOriginal and originalDiff, and a translated
/// one of them becomes NeedsReview.
void MarkChangedOriginals(const MessageFile& previous, std::vector<Entry>& entries);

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

/// Groups the keys of entries marked by MarkChangedOriginals against `previous`.
OriginalChanges CompareOriginals(const MessageFile& previous, const std::vector<Entry>& entries);

}  // namespace lexmeld
