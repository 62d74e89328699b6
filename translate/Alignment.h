#pragma once

#include <vector>

#include "translate/Entry.h"
#include "translate/MessageFile.h"

namespace lexmeld {

/// The entries of an original and its translation, aligned by key: one per key of the original, in
/// the original's order, then one per key only the translation has (obsolete), in its order. Where a
/// file has a key on more than one line the last counts, and the entry has a DuplicateKey finding; a
/// line that continues on the next makes a ContinuedLine finding and locks the entry.
std::vector<Entry> AlignEntries(const MessageFile& original, const MessageFile& translation);

}  // namespace lexmeld
