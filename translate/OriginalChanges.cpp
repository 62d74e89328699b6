/*
 * Compares a new original with its previous version key by key, to find translations that need
 * another look. One function fetches the previous text of an entry, the next collects the entries
 * where it differs, and the last sorts the keys into groups with that list. The previous file
 * needs its key index, or all its keys seem to be missing; the grouping needs the index of the new
 * original as well.
 */
#include "translate/OriginalChanges.h"

#include <algorithm>

#include "messages/MessageLine.h"

namespace lexmeld {

std::optional<std::string> PreviousText(const MessageFile& previous, const AlignedPair& pair,
                                        std::size_t index) {
    const std::size_t originalLine = pair.originalLine(index);
    if (originalLine == kNoLine) {
        return std::nullopt;
    }
    const std::size_t line = previous.lineOfKeyFrom(pair.original(), pair.original().keyBytes(originalLine));
    if (line == MessageFile::npos) {
        return std::nullopt;
    }
    const MessageLine split = ParseMessageLine(previous.lines()[line]);
    // The whole rest is also taken when the previous line is not plain, even if the entry itself
    // is not raw.
    return previous.decode(pair.raw(index) || !split.plain ? split.rest : split.text);
}

std::vector<std::uint32_t> ChangedOriginals(const MessageFile& previous, const AlignedPair& pair) {
    std::vector<std::uint32_t> changed;
    for (std::size_t i = 0; i < pair.originalCount(); ++i) {
        const std::optional<std::string> text = PreviousText(previous, pair, i);
        // A key that the previous file lacks is no change here; CompareOriginals() puts it among
        // the added ones.
        if (text && *text != pair.original(i)) {
            changed.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return changed;
}

OriginalChanges CompareOriginals(const MessageFile& previous, const AlignedPair& pair,
                                 const std::vector<std::uint32_t>& changed,
                                 const std::function<bool(std::size_t)>& translated) {
    OriginalChanges changes;
    const MessageFile& original = pair.original();
    for (std::size_t i = 0; i < pair.originalCount(); ++i) {
        const bool inPrevious =
            previous.lineOfKeyFrom(original, original.keyBytes(pair.originalLine(i))) != MessageFile::npos;
        // The search needs `changed` in ascending order, which ChangedOriginals() gives by walking
        // the indexes upwards.
        const bool textChanged =
            std::binary_search(changed.begin(), changed.end(), static_cast<std::uint32_t>(i));
        // Each entry lands in one group. A changed text without a translation stops here as added;
        // with a translation it falls through to the last branch.
        if (!inPrevious || (textChanged && !translated(i))) {
            changes.added.push_back(pair.key(i));
        } else if (!textChanged) {
            ++changes.unchanged;
        } else {
            changes.changed.push_back(i);
        }
    }
    for (std::size_t i = 0; i < previous.lines().count(); ++i) {
        // counts() passes over lines hidden by a later duplicate, so a removed key is listed once.
        if (previous.counts(i) &&
            original.lineOfKeyFrom(previous, previous.keyBytes(i)) == MessageFile::npos) {
            changes.removed.push_back(previous.keyOf(i));
        }
    }
    return changes;
}

}  // namespace lexmeld
