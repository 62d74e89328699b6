#include "quality/ConsistencyText.h"

#include "quality/TextQuote.h"

namespace lexmeld {

std::size_t UsualText(std::span<const std::size_t> counts, std::span<const std::size_t> firsts) {
    std::size_t usual = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        if (counts[i] > counts[usual] || (counts[i] == counts[usual] && firsts[i] < firsts[usual])) {
            usual = i;
        }
    }
    return usual;
}

Text OtherTextsMessage(Check check, std::span<const OtherText> others, std::size_t notShown) {
    std::vector<Text> parts;
    for (const OtherText& other : others) {
        std::string keys;
        for (const std::string& key : other.keys) {
            keys += (keys.empty() ? "" : ", ") + key;
        }
        Text keyList = keys;
        if (other.count > other.keys.size()) {
            const std::size_t more = other.count - other.keys.size();
            keyList = TrText("%1 and %2 more", {keys, std::to_string(more)});
        }
        parts.push_back(
            TrPlural("%1 (key %2)", "%1 (keys %2)", other.count, {QuoteText(other.text), std::move(keyList)}));
    }
    Text list = Joined(parts, "; ");
    if (check == Check::Reused) {
        if (notShown > 0) {
            list += TrPlural("; and %1 other original", "; and %1 other originals", notShown,
                             {std::to_string(notShown)});
        }
        return TrText("the same translation is given to other originals: %1", {std::move(list)});
    }
    if (notShown > 0) {
        list += TrPlural("; and %1 other translation", "; and %1 other translations", notShown,
                         {std::to_string(notShown)});
    }
    return TrText("the same original is translated otherwise at other keys: %1", {std::move(list)});
}

}  // namespace lexmeld
