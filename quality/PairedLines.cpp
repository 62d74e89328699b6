#include "quality/PairedLines.h"

#include "messages/KeyIndex.h"
#include "messages/MessageKey.h"
#include "quality/MessageLine.h"

namespace lexmeld {
namespace {

bool Comparable(std::string_view line) {
    return CarriesKey(line) && ParseMessageLine(line).problem.empty();
}

}  // namespace

std::vector<PairedLines> PairLines(const LineBuffer& original, const LineBuffer& translation) {
    std::vector<PairedLines> pairs;
    if (original.empty() || translation.empty()) {
        return pairs;
    }
    const KeyIndex originalKeys(original);
    const KeyIndex translationKeys(translation);
    pairs.reserve(original.count());
    for (std::size_t i = 0; i < original.count(); ++i) {
        const std::string_view line = original.line(i);
        if (!IsMessageLine(line)) {
            continue;
        }
        const std::string_view key = ExtractKeyView(line);
        if (originalKeys.find(key).index != i || !Comparable(line)) {
            continue;
        }
        const KeyIndex::Match match = translationKeys.find(key);
        if (match.index != KeyIndex::npos && Comparable(match.line)) {
            pairs.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(match.index)});
        }
    }
    return pairs;
}

}  // namespace lexmeld
