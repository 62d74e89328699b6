#include "quality/ConsistencyCheck.h"

#include <algorithm>
#include <array>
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

bool IsBlank(CodePage codePage, std::string_view bytes) {
    const CharacterTable& table = CharactersOf(codePage);
    return std::all_of(bytes.begin(), bytes.end(),
                       [&table](char b) { return IsSpace(table[static_cast<unsigned char>(b)]); });
}

}  // namespace

void ConsistencyCheck::add(const PairSide& original, const PairSide& translation, std::string name) {
    const auto pair = static_cast<std::uint32_t>(m_pairs.size());
    m_pairs.push_back({&original.lines, original.codePage, &translation.lines, translation.codePage, std::move(name)});
    const std::vector<PairedLines> paired = PairLines(original, translation);
    m_entries.reserve(m_entries.size() + paired.size());
    for (const PairedLines& lines : paired) {
        if (IsBlank(original.codePage, lines.originalText) || IsBlank(translation.codePage, lines.translationText)) {
            continue;
        }
        m_entries.push_back({lines.originalHash, lines.translationHash, lines.originalText.data(),
                             lines.translationText.data(), static_cast<std::uint32_t>(lines.originalText.size()),
                             static_cast<std::uint32_t>(lines.translationText.size()), pair, lines.original,
                             lines.translation});
    }
}

/// Finds one of the two checks: inconsistent groups the entries by original and tells their
/// translations apart, reused the other way round.
class ConsistencyCheck::Finder {
public:
    Finder(const ConsistencyCheck& index, Check check) : m_index(index), m_check(check) {}

    void run(std::vector<PairFinding>& out) {
        std::vector<std::uint32_t> all(m_index.m_entries.size());
        for (std::uint32_t i = 0; i < all.size(); ++i) {
            all[i] = i;
        }
        const bool byOriginal = m_check == Check::Inconsistent;
        std::vector<std::vector<std::uint32_t>> variants;
        forEachPart(all, byOriginal, [&](std::span<const std::uint32_t> group) {
            if (group.size() < 2) {
                return;
            }
            variants.clear();
            forEachPart(group, !byOriginal, [&variants](std::span<const std::uint32_t> variant) {
                variants.emplace_back(variant.begin(), variant.end());
            });
            if (variants.size() > 1) {
                report(variants, out);
            }
        });
    }

private:
    std::uint64_t hashOf(std::uint32_t entry, bool original) const {
        const Entry& e = m_index.m_entries[entry];
        return original ? e.originalHash : e.translationHash;
    }

    std::pair<std::string_view, CodePage> textOf(std::uint32_t entry, bool original) const {
        const Entry& e = m_index.m_entries[entry];
        const Pair& pair = m_index.m_pairs[e.pair];
        return original ? std::pair(std::string_view(e.originalText, e.originalLength), pair.originalCodePage)
                        : std::pair(std::string_view(e.translationText, e.translationLength),
                                    pair.translationCodePage);
    }

    /// Calls `visit` with each part of the entries (ascending) that have one text of their original or
    /// translation, each part ascending, the parts in no particular order.
    template <typename Visit>
    void forEachPart(std::span<const std::uint32_t> entries, bool original, Visit&& visit) const {
        std::vector<SortItem> members;
        members.reserve(entries.size());
        for (const std::uint32_t entry : entries) {
            members.push_back({hashOf(entry, original), entry});
        }
        // Equal hashes keep the entries' order either way.
        if (members.size() < kRadixSortFrom) {
            std::sort(members.begin(), members.end(), [](const SortItem& a, const SortItem& b) {
                return std::tie(a.key, a.value) < std::tie(b.key, b.value);
            });
        } else {
            RadixSort(members, m_spare);
        }
        std::vector<std::uint32_t> run;
        std::vector<std::vector<std::uint32_t>> parts;
        for (std::size_t from = 0; from < members.size();) {
            std::size_t to = from + 1;
            while (to < members.size() && members[to].key == members[from].key) {
                ++to;
            }
            // One hash is almost always one text; the texts are compared all the same.
            const auto [first, firstCodePage] = textOf(members[from].value, original);
            run.clear();
            parts.clear();
            for (std::size_t i = from; i < to; ++i) {
                // The entries and texts of a long run are far apart in memory: fetch them ahead.
                if (i + 2 * kAhead < to) {
                    __builtin_prefetch(&m_index.m_entries[members[i + 2 * kAhead].value]);
                }
                if (i + kAhead < to) {
                    __builtin_prefetch(textOf(members[i + kAhead].value, original).first.data());
                }
                const auto [text, codePage] = textOf(members[i].value, original);
                if (SameText(text, codePage, first, firstCodePage)) {
                    run.push_back(members[i].value);
                    continue;
                }
                auto part = std::find_if(parts.begin(), parts.end(), [&](const std::vector<std::uint32_t>& p) {
                    const auto [other, otherCodePage] = textOf(p.front(), original);
                    return SameText(text, codePage, other, otherCodePage);
                });
                if (part == parts.end()) {
                    part = parts.emplace(parts.end());
                }
                part->push_back(members[i].value);
            }
            visit(std::span<const std::uint32_t>(run));
            for (const std::vector<std::uint32_t>& part : parts) {
                visit(std::span<const std::uint32_t>(part));
            }
            from = to;
        }
    }

    std::string keyLabel(std::uint32_t entry, std::uint32_t ownPair) const {
        const Entry& e = m_index.m_entries[entry];
        const Pair& pair = m_index.m_pairs[e.pair];
        std::string label =
            DecodeToUtf8(pair.translationCodePage, ExtractKeyView(pair.translation->line(e.translationLine)));
        if (e.pair != ownPair) {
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
                auto found = messages.find(e.pair);
                if (found == messages.end()) {
                    found = messages.emplace(e.pair, message(variants, ranked, v, e.pair, original)).first;
                }
                const Pair& pair = m_index.m_pairs[e.pair];
                out.push_back({e.pair,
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
        return OtherTextsMessage(m_check, others, variants.size() - 1 - others.size());
    }

    static constexpr std::size_t kRadixSortFrom = 1024;
    static constexpr std::size_t kAhead = 8;

    const ConsistencyCheck& m_index;
    Check m_check;
    mutable std::vector<SortItem> m_spare;
};

std::vector<PairFinding> ConsistencyCheck::findings(const CheckSet& checks) const {
    std::vector<PairFinding> found;
    for (const Check check : {Check::Inconsistent, Check::Reused}) {
        if (checks.has(check)) {
            Finder(*this, check).run(found);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const PairFinding& a, const PairFinding& b) {
        return std::tie(a.pair, a.finding.line, a.finding.check) < std::tie(b.pair, b.finding.line, b.finding.check);
    });
    return found;
}

}  // namespace lexmeld
