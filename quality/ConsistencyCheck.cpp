#include "quality/ConsistencyCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <span>
#include <tuple>

#include "messages/MessageKey.h"
#include "quality/CharacterTable.h"
#include "quality/Characters.h"
#include "quality/ConsistencyText.h"
#include "quality/RadixSort.h"

namespace lexmeld {
namespace {

bool SameText(std::string_view a, CodePage codePageA, std::string_view b, CodePage codePageB) {
    if (codePageA == codePageB || a.size() != b.size()) {
        return a == b;
    }
    const CharacterTable& tableA = CharactersOf(codePageA);
    const CharacterTable& tableB = CharactersOf(codePageB);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (tableA[static_cast<unsigned char>(a[i])] != tableB[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}


}  // namespace

void ConsistencyCheck::add(const PairSide& original, const PairSide& translation, std::string name) {
    add(original, translation, BuildKeyReport(original.lines, translation.lines), std::move(name));
}

void ConsistencyCheck::add(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                           std::string name) {
    m_pairs.push_back({&original.lines, original.codePage, &translation.lines, translation.codePage, std::move(name)});
    const std::size_t start = m_entries.size();
    m_pairStarts.push_back(static_cast<std::uint32_t>(start));
    // Each key of both has its place, filled by the thread that reads it; the places of keys left out
    // (not compared, or blank) keep no text and are closed up afterwards, in order.
    ForEachPairedLinesAnyOrder(
        original, translation, keys, [this, start](std::size_t count) { m_entries.resize(start + count); },
        [this, start](std::size_t k, const PairedLines& lines) {
            if (!lines.originalBlank && !lines.translationBlank) {
                m_entries[start + k] = {lines.originalHash,
                                        lines.translationHash,
                                        lines.originalText.data(),
                                        lines.translationText.data(),
                                        static_cast<std::uint32_t>(lines.originalText.size()),
                                        static_cast<std::uint32_t>(lines.translationText.size()),
                                        lines.original,
                                        lines.translation};
            }
        });
    const auto kept = std::remove_if(m_entries.begin() + static_cast<std::ptrdiff_t>(start), m_entries.end(),
                                     [](const Entry& entry) { return entry.originalText == nullptr; });
    m_entries.erase(kept, m_entries.end());
}

std::uint32_t ConsistencyCheck::pairOf(std::uint32_t entry) const {
    const auto after = std::upper_bound(m_pairStarts.begin(), m_pairStarts.end(), entry);
    return static_cast<std::uint32_t>(after - m_pairStarts.begin() - 1);
}

/// Finds one of the two checks: inconsistent groups the entries by original and tells their
/// translations apart, reused the other way round.
class ConsistencyCheck::Finder {
public:
    /// Numbers the texts of each entry, one side after the other, so that the room each takes while it
    /// is numbered is needed once.
    explicit Finder(const ConsistencyCheck& index) : m_index(index) {
        m_translationIds = textNumbers(false);
        m_originalIds = textNumbers(true);
    }

    /// The findings of `check`, added to `out`.
    void run(Check check, std::vector<PairFinding>& out) {
        m_check = check;
        const bool byOriginal = check == Check::Inconsistent;
        const std::vector<std::uint32_t>& groupIds = byOriginal ? m_originalIds : m_translationIds;
        const std::vector<std::uint32_t>& variantIds = byOriginal ? m_translationIds : m_originalIds;
        // The entries by the number of their text, each number's in their own order.
        const std::size_t texts = groupIds.empty() ? 0 : *std::max_element(groupIds.begin(), groupIds.end()) + 1;
        std::vector<std::uint32_t> starts(texts + 1, 0);
        for (const std::uint32_t id : groupIds) {
            ++starts[id + 1];
        }
        for (std::size_t i = 1; i < starts.size(); ++i) {
            starts[i] += starts[i - 1];
        }
        std::vector<std::uint32_t> byText(groupIds.size());
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::uint32_t entry = 0; entry < groupIds.size(); ++entry) {
            byText[next[groupIds[entry]]++] = entry;
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> members;
        std::vector<std::vector<std::uint32_t>> variants;
        for (std::size_t text = 0; text < texts; ++text) {
            if (starts[text + 1] - starts[text] < 2) {
                continue;
            }
            members.clear();
            for (std::uint32_t i = starts[text]; i < starts[text + 1]; ++i) {
                members.emplace_back(variantIds[byText[i]], byText[i]);
            }
            std::sort(members.begin(), members.end());
            if (members.size() < 2 || members.front().first == members.back().first) {
                continue;
            }
            variants.assign(1, {});
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i > 0 && members[i].first != members[i - 1].first) {
                    variants.emplace_back();
                }
                variants.back().push_back(members[i].second);
            }
            report(variants, out);
        }
    }

private:
    // A finder of no texts yet, for numbering them.
    Finder(const ConsistencyCheck& index, int /*numbersOnly*/) : m_index(index) {}

    std::pair<std::string_view, CodePage> textOf(std::uint32_t entry, bool original) const {
        const Entry& e = m_index.m_entries[entry];
        const Pair& pair = m_index.m_pairs[m_index.pairOf(entry)];
        return original ? std::pair(std::string_view(e.originalText, e.originalLength), pair.originalCodePage)
                        : std::pair(std::string_view(e.translationText, e.translationLength),
                                    pair.translationCodePage);
    }

    /// A text of one side of an entry, for numbering the texts.
    struct TextItem {
        std::uint64_t key;  ///< the text's hash
        std::uint32_t entry;
        std::uint32_t length;
    };

    /// The number of the text of each entry's original or translation: entries with one text have one
    /// number, from 0 up.
    std::vector<std::uint32_t> textNumbers(bool original) const {
        const std::vector<Entry>& entries = m_index.m_entries;
        std::vector<TextItem> items;
        items.reserve(entries.size());
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            items.push_back(original ? TextItem{e.originalHash, i, e.originalLength}
                                     : TextItem{e.translationHash, i, e.translationLength});
        }
        // By hash, the entries of one hash in their order: by the upper half of the hashes, then the
        // few runs alike there by the whole.
        std::vector<TextItem> spare;
        RadixSort(items, spare, 32);
        for (std::size_t from = 0; from < items.size();) {
            std::size_t to = from + 1;
            bool mixed = false;
            while (to < items.size() && (items[to].key >> 32) == (items[from].key >> 32)) {
                mixed = mixed || items[to].key != items[from].key;
                ++to;
            }
            if (mixed) {
                std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(from),
                                 items.begin() + static_cast<std::ptrdiff_t>(to),
                                 [](const TextItem& a, const TextItem& b) { return a.key < b.key; });
            }
            from = to;
        }
        // Files of one code page compare their bytes; otherwise each text's code page is looked up.
        const Pair& firstPair = m_index.m_pairs.front();
        const bool onePage = std::all_of(m_index.m_pairs.begin(), m_index.m_pairs.end(), [&](const Pair& pair) {
            return original ? pair.originalCodePage == firstPair.originalCodePage
                            : pair.translationCodePage == firstPair.translationCodePage;
        });
        auto textAt = [&](const TextItem& item) {
            const Entry& e = entries[item.entry];
            return original ? e.originalText : e.translationText;
        };
        auto same = [&](const TextItem& a, const TextItem& b) {
            if (a.length != b.length) {
                return false;
            }
            if (onePage) {
                return std::memcmp(textAt(a), textAt(b), a.length) == 0;
            }
            return SameText({textAt(a), a.length}, textOf(a.entry, original).second, {textAt(b), b.length},
                            textOf(b.entry, original).second);
        };
        std::vector<std::uint32_t> numbers(entries.size());
        std::uint32_t count = 0;
        std::vector<std::size_t> firsts;  // of the texts of one hash, the item of each
        for (std::size_t from = 0; from < items.size();) {
            std::size_t to = from + 1;
            while (to < items.size() && items[to].key == items[from].key) {
                ++to;
            }
            // One hash is almost always one text; the texts are compared all the same.
            firsts.clear();
            for (std::size_t i = from; i < to; ++i) {
                // The entries and texts of a long run are far apart in memory: fetch them ahead.
                if (i + 2 * kAhead < to) {
                    __builtin_prefetch(&entries[items[i + 2 * kAhead].entry]);
                }
                if (i + kAhead < to) {
                    __builtin_prefetch(textAt(items[i + kAhead]));
                }
                std::size_t text = 0;
                while (text < firsts.size() && !same(items[i], items[firsts[text]])) {
                    ++text;
                }
                if (text == firsts.size()) {
                    firsts.push_back(i);
                }
                numbers[items[i].entry] = count + static_cast<std::uint32_t>(text);
            }
            count += static_cast<std::uint32_t>(firsts.size());
            from = to;
        }
        return numbers;
    }

    std::string keyLabel(std::uint32_t entry, std::uint32_t ownPair) const {
        const Entry& e = m_index.m_entries[entry];
        const std::uint32_t pairIndex = m_index.pairOf(entry);
        const Pair& pair = m_index.m_pairs[pairIndex];
        std::string label =
            DecodeToUtf8(pair.translationCodePage, ExtractKeyView(pair.translation->line(e.translationLine)));
        if (pairIndex != ownPair) {
            label += " (" + pair.name + ")";
        }
        return label;
    }

    void report(const std::vector<std::vector<std::uint32_t>>& variants, std::vector<PairFinding>& out) const {
        const bool original = m_check == Check::Reused;
        std::vector<std::size_t> counts;
        std::vector<std::size_t> firsts;
        for (const std::vector<std::uint32_t>& variant : variants) {
            counts.push_back(variant.size());
            firsts.push_back(variant.front());
        }
        const std::size_t usual = UsualText(counts, firsts);
        std::vector<std::size_t> ranked(variants.size());
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            ranked[i] = i;
        }
        std::sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
            return std::tuple(a != usual, counts[b], firsts[a]) < std::tuple(b != usual, counts[a], firsts[b]);
        });
        for (std::size_t v = 0; v < variants.size(); ++v) {
            if (v == usual) {
                continue;
            }
            std::map<std::uint32_t, Text> messages;
            for (const std::uint32_t entry : variants[v]) {
                const Entry& e = m_index.m_entries[entry];
                const std::uint32_t pairIndex = m_index.pairOf(entry);
                auto found = messages.find(pairIndex);
                if (found == messages.end()) {
                    found = messages.emplace(pairIndex, message(variants, ranked, v, pairIndex, original)).first;
                }
                const Pair& pair = m_index.m_pairs[pairIndex];
                out.push_back({pairIndex,
                               {m_check, Side::Second, e.translationLine + std::size_t{1},
                                std::string(ExtractKeyView(pair.translation->line(e.translationLine))),
                                found->second, e.originalLine + std::size_t{1}}});
            }
        }
    }

    Text message(const std::vector<std::vector<std::uint32_t>>& variants, const std::vector<std::size_t>& ranked,
                 std::size_t own, std::uint32_t ownPair, bool original) const {
        std::vector<OtherText> others;
        for (const std::size_t v : ranked) {
            if (v == own || others.size() == kOtherTextsShown) {
                continue;
            }
            const auto [text, codePage] = textOf(variants[v].front(), original);
            OtherText other{DecodeText(codePage, text), {}, variants[v].size()};
            for (std::size_t i = 0; i < variants[v].size() && i < kKeysShown; ++i) {
                other.keys.push_back(keyLabel(variants[v][i], ownPair));
            }
            others.push_back(std::move(other));
        }
        std::size_t otherKeys = 0;
        for (std::size_t v = 0; v < variants.size(); ++v) {
            otherKeys += v == own ? 0 : variants[v].size();
        }
        return OtherTextsMessage(m_check, others, variants.size() - 1 - others.size(), otherKeys);
    }

    static constexpr std::size_t kAhead = 8;

    const ConsistencyCheck& m_index;
    Check m_check = Check::Inconsistent;
    std::vector<std::uint32_t> m_originalIds;
    std::vector<std::uint32_t> m_translationIds;
};

std::vector<PairFinding> ConsistencyCheck::findings(const CheckSet& checks) const {
    std::vector<PairFinding> found;
    if (m_entries.empty() || (!checks.has(Check::Inconsistent) && !checks.has(Check::Reused))) {
        return found;
    }
    // One check after the other, so that the room each takes while it runs is needed once.
    Finder finder(*this);
    if (checks.has(Check::Inconsistent)) {
        finder.run(Check::Inconsistent, found);
    }
    if (checks.has(Check::Reused)) {
        finder.run(Check::Reused, found);
    }
    std::stable_sort(found.begin(), found.end(), [](const PairFinding& a, const PairFinding& b) {
        return std::tie(a.pair, a.finding.line, a.finding.check) < std::tie(b.pair, b.finding.line, b.finding.check);
    });
    return found;
}

}  // namespace lexmeld
