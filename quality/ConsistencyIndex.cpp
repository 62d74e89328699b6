/*
 * Keeps each entry's texts by key and, in two reverse maps, the keys that share an original or a
 * translation, so that one entry can be compared with its group without a scan of the rest. set()
 * and erase() change the three maps together, and check() only reads them. It runs among() once
 * for each wanted check, swapping which text forms the group and which is compared. The reverse
 * sets are ordered by place, then key, so a group is walked in pair order.
 */
#include "quality/ConsistencyIndex.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "common/CodePage.h"
#include "quality/Characters.h"
#include "quality/ConsistencyText.h"

namespace lexmeld {
namespace {

// The set holds place and key together, so `order` must be the one the key was inserted with, or
// nothing is removed. A text left without keys is dropped, so the map doesn't grow with every text
// once typed.
void Forget(std::unordered_map<std::string, std::set<std::pair<std::size_t, std::string>>>& by,
            const std::string& text, std::size_t order, const std::string& key) {
    const auto found = by.find(text);
    if (found != by.end()) {
        found->second.erase({order, key});
        if (found->second.empty()) {
            by.erase(found);
        }
    }
}

}  // namespace

void ConsistencyIndex::set(const std::string& key, std::string original, std::string translation,
                           std::size_t order) {
    // The old texts are needed to find the key in the reverse maps, so this comes before they are
    // overwritten; otherwise the key would still count under them.
    erase(key);
    // An entry with a blank text is still stored and counted by size(), but joins no group. The
    // inserts come before the moves below, which empty both strings.
    if (!IsBlankUtf8(original) && !IsBlankUtf8(translation)) {
        m_byOriginal[original].insert({order, key});
        m_byTranslation[translation].insert({order, key});
    }
    m_entries[key] = {std::move(original), std::move(translation), order};
}

void ConsistencyIndex::erase(const std::string& key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        return;
    }
    Forget(m_byOriginal, found->second.original, found->second.order, key);
    Forget(m_byTranslation, found->second.translation, found->second.order, key);
    m_entries.erase(found);
}

std::vector<TextFinding> ConsistencyIndex::check(const std::string& key, std::string_view original,
                                                 std::string_view translation, const CheckSet& checks) const {
    std::vector<TextFinding> findings;
    if (IsBlankUtf8(original) || IsBlankUtf8(translation)) {
        return findings;
    }
    const auto self = m_entries.find(key);
    // A key the index doesn't hold gets the last possible place, so on equal counts its text loses
    // to one already used at an earlier place.
    const std::size_t order = self == m_entries.end() ? std::numeric_limits<std::size_t>::max() : self->second.order;
    for (const Check check : {Check::Inconsistent, Check::Reused}) {
        if (checks.has(check)) {
            std::vector<TextFinding> found = check == Check::Inconsistent
                                                 ? among(check, key, original, translation, order)
                                                 : among(check, key, translation, original, order);
            findings.insert(findings.end(), found.begin(), found.end());
        }
    }
    return findings;
}

std::vector<TextFinding> ConsistencyIndex::among(Check check, const std::string& key, std::string_view group,
                                                 std::string_view own, std::size_t ownOrder) const {
    const auto& by = check == Check::Inconsistent ? m_byOriginal : m_byTranslation;
    const auto members = by.find(std::string(group));
    if (members == by.end()) {
        return {};
    }
    // The other texts of the group, in the order of their first key.
    struct Variant {
        std::string text;
        std::size_t count = 0;
        std::size_t first = 0;
        std::vector<std::string> keys;
    };
    // Variant 0 is the checked entry's own text, counted once for the entry itself. The loop skips
    // its stored version, which may hold older texts.
    std::vector<Variant> variants{{std::string(own), 1, ownOrder, {}}};
    std::map<std::string, std::size_t, std::less<>> places{{std::string(own), 0}};
    for (const auto& [order, other] : members->second) {
        if (other == key) {
            continue;
        }
        const Texts& texts = m_entries.at(other);
        const std::string& text = check == Check::Inconsistent ? texts.translation : texts.original;
        const auto [place, added] = places.try_emplace(text, variants.size());
        if (added) {
            variants.push_back({text, 0, order, {}});
        }
        Variant& variant = variants[place->second];
        ++variant.count;
        // Members come in rising order, so this matters for variant 0 alone, whose first place
        // began as that of the checked entry.
        variant.first = std::min(variant.first, order);
        if (variant.keys.size() < kKeysShown) {
            variant.keys.push_back(other);
        }
    }
    if (variants.size() < 2) {
        return {};
    }
    std::vector<std::size_t> counts;
    std::vector<std::size_t> firsts;
    for (const Variant& variant : variants) {
        counts.push_back(variant.count);
        firsts.push_back(variant.first);
    }
    const std::size_t usual = UsualText(counts, firsts);
    // An entry whose own text is the usual one has no finding. With own text "Open" at place 5,
    // "Open" also at 9 and "Unlock" at 2 and 7, the counts are 2 and 2 and the firsts 5 and 2, so
    // "Unlock" is usual and the entry is reported.
    if (usual == 0) {
        return {};
    }
    std::vector<std::size_t> ranked;
    for (std::size_t i = 1; i < variants.size(); ++i) {
        ranked.push_back(i);
    }
    // The usual text leads, since false sorts before true. The counts are swapped between the
    // sides to put larger ones first, while earlier places win among equals.
    std::sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
        return std::tuple(a != usual, counts[b], firsts[a]) < std::tuple(b != usual, counts[a], firsts[b]);
    });
    std::vector<OtherText> others;
    for (std::size_t i = 0; i < ranked.size() && i < kOtherTextsShown; ++i) {
        const Variant& variant = variants[ranked[i]];
        others.push_back({FromUtf8(variant.text), variant.keys, variant.count});
    }
    // Counts the keys of all other texts, those too many to be shown included.
    std::size_t otherKeys = 0;
    for (std::size_t i = 1; i < variants.size(); ++i) {
        otherKeys += variants[i].count;
    }
    return {{check, OtherTextsMessage(check, others, ranked.size() - others.size(), otherKeys)}};
}

}  // namespace lexmeld
