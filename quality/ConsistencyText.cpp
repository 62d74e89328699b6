/*
 * Decides which of several competing texts is the usual one, and builds the message that lists the
 * others with their keys.
 */
#include "quality/ConsistencyText.h"

#include "quality/TextQuote.h"

namespace lexmeld {

std::size_t UsualText(std::span<const std::size_t> counts, std::span<const std::size_t> firsts) {
    std::size_t usual = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        // Later places replace the choice only by a higher count or an earlier first key, so a
        // full tie keeps the lower index. Counts 2, 3, 3 with firsts 1, 8, 4 give index 2. Empty
        // input gives 0.
        if (counts[i] > counts[usual] || (counts[i] == counts[usual] && firsts[i] < firsts[usual])) {
            usual = i;
        }
    }
    return usual;
}

Text OtherTextsMessage(Check check, std::span<const OtherText> others, std::size_t notShown, std::size_t otherKeys) {
    // The texts and keys are shown as they are; only the frame is a sentence of the user's language.
    std::string list;
    for (const OtherText& other : others) {
        list += (list.empty() ? "" : "; ") + QuoteText(other.text) + " (";
        for (std::size_t i = 0; i < other.keys.size(); ++i) {
            list += (i == 0 ? "" : ", ") + other.keys[i];
        }
        // `count` covers every key with the text, `keys` only the listed ones: 7 keys with 5
        // listed end in an ellipsis.
        list += other.count > other.keys.size() ? ", …)" : ")";
    }
    if (notShown > 0) {
        list += "; …";
    }
    // The number goes in twice: as text for %1, and as `otherKeys` to choose the plural form.
    const std::string count = std::to_string(otherKeys);
    if (check == Check::Reused) {
        return TrPlural("the same translation is given to the original of %1 other key: %2",
                        "the same translation is given to the originals of %1 other keys: %2", otherKeys,
                        {count, list});
    }
    return TrPlural("the same original is translated otherwise at %1 other key: %2",
                    "the same original is translated otherwise at %1 other keys: %2", otherKeys, {count, list});
}

}  // namespace lexmeld
