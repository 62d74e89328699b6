#include "quality/ConsistencyCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <tuple>

#include "messages/MessageKey.h"
#include "quality/Characters.h"
#include "quality/ConsistencyText.h"
#include "quality/MessageLine.h"

namespace lexmeld {
namespace {

using CharacterTable = std::array<std::uint16_t, 256>;

constexpr CharacterTable TableOf(CodePage codePage) {
    CharacterTable table{};
    for (unsigned b = 0; b < 256; ++b) {
        table[b] = static_cast<std::uint16_t>(Decode(codePage, static_cast<std::uint8_t>(b)));
    }
    return table;
}

constexpr std::array<CharacterTable, 3> kTables = {TableOf(CodePage::Dos866), TableOf(CodePage::Win1251),
                                                   TableOf(CodePage::Koi8R)};

const CharacterTable& TableFor(CodePage codePage) {
    return kTables[static_cast<std::size_t>(codePage)];
}

/// A hash of the characters the bytes stand for, the same for one text in every code page. Four
/// characters of 16 bits (every character the code pages hold fits) are mixed in at a time.
std::uint64_t HashText(CodePage codePage, std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9FB21C651E98DF25ULL;
    const CharacterTable& table = TableFor(codePage);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ n;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint64_t word = std::uint64_t{table[p[i]]} | (std::uint64_t{table[p[i + 1]]} << 16) |
                                   (std::uint64_t{table[p[i + 2]]} << 32) | (std::uint64_t{table[p[i + 3]]} << 48);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 47;
    }
    std::uint64_t last = 0;
    for (std::size_t shift = 0; i < n; ++i, shift += 16) {
        last |= std::uint64_t{table[p[i]]} << shift;
    }
    hash = (hash ^ last) * kMultiplier;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    return hash ^ (hash >> 29);
}

bool SameText(std::string_view a, CodePage codePageA, std::string_view b, CodePage codePageB) {
    if (codePageA == codePageB || a.size() != b.size()) {
        return a == b;
    }
    const CharacterTable& tableA = TableFor(codePageA);
    const CharacterTable& tableB = TableFor(codePageB);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (tableA[static_cast<unsigned char>(a[i])] != tableB[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

bool IsBlank(CodePage codePage, std::string_view bytes) {
    const CharacterTable& table = TableFor(codePage);
    return std::all_of(bytes.begin(), bytes.end(),
                       [&table](char b) { return IsSpace(table[static_cast<unsigned char>(b)]); });
}

std::string_view TextOf(const LineBuffer& lines, std::uint32_t index) {
    return ParseMessageLine(lines.line(index)).text;
}

}  // namespace

void ConsistencyCheck::add(const PairSide& original, const PairSide& translation, std::string name) {
    const auto pair = static_cast<std::uint32_t>(m_pairs.size());
    m_pairs.push_back({&original.lines, original.codePage, &translation.lines, translation.codePage, std::move(name)});
    for (const PairedLines& lines : PairLines(original.lines, translation.lines)) {
        const std::string_view originalText = TextOf(original.lines, lines.original);
        const std::string_view translationText = TextOf(translation.lines, lines.translation);
        if (IsBlank(original.codePage, originalText) || IsBlank(translation.codePage, translationText)) {
            continue;
        }
        m_entries.push_back({HashText(original.codePage, originalText),
                             HashText(translation.codePage, translationText), pair, lines});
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
        for (const std::vector<std::uint32_t>& group : split(all, byOriginal)) {
            if (group.size() < 2) {
                continue;
            }
            const std::vector<std::vector<std::uint32_t>> variants = split(group, !byOriginal);
            if (variants.size() > 1) {
                report(variants, out);
            }
        }
    }

private:
    struct Member {
        std::uint64_t hash;
        std::uint32_t entry;
    };

    std::uint64_t hashOf(std::uint32_t entry, bool original) const {
        const Entry& e = m_index.m_entries[entry];
        return original ? e.originalHash : e.translationHash;
    }

    std::pair<std::string_view, CodePage> textOf(std::uint32_t entry, bool original) const {
        const Entry& e = m_index.m_entries[entry];
        const Pair& pair = m_index.m_pairs[e.pair];
        return original ? std::pair(TextOf(*pair.original, e.lines.original), pair.originalCodePage)
                        : std::pair(TextOf(*pair.translation, e.lines.translation), pair.translationCodePage);
    }

    /// The entries (ascending) parted by their original's or translation's text, each part ascending,
    /// the parts in no particular order.
    std::vector<std::vector<std::uint32_t>> split(std::span<const std::uint32_t> entries, bool original) const {
        std::vector<Member> members;
        members.reserve(entries.size());
        for (const std::uint32_t entry : entries) {
            members.push_back({hashOf(entry, original), entry});
        }
        std::sort(members.begin(), members.end(),
                  [](const Member& a, const Member& b) { return std::tie(a.hash, a.entry) < std::tie(b.hash, b.entry); });
        std::vector<std::vector<std::uint32_t>> parts;
        for (std::size_t from = 0; from < members.size();) {
            std::size_t to = from + 1;
            while (to < members.size() && members[to].hash == members[from].hash) {
                ++to;
            }
            // One hash is almost always one text; the texts are compared all the same.
            const std::size_t firstPart = parts.size();
            for (std::size_t i = from; i < to; ++i) {
                const auto [text, codePage] = textOf(members[i].entry, original);
                std::size_t part = firstPart;
                while (part < parts.size()) {
                    const auto [other, otherCodePage] = textOf(parts[part].front(), original);
                    if (SameText(text, codePage, other, otherCodePage)) {
                        break;
                    }
                    ++part;
                }
                if (part == parts.size()) {
                    parts.emplace_back();
                }
                parts[part].push_back(members[i].entry);
            }
            from = to;
        }
        return parts;
    }

    std::string keyLabel(std::uint32_t entry, std::uint32_t ownPair) const {
        const Entry& e = m_index.m_entries[entry];
        const Pair& pair = m_index.m_pairs[e.pair];
        std::string label =
            DecodeToUtf8(pair.translationCodePage, ExtractKeyView(pair.translation->line(e.lines.translation)));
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
                               {m_check, Side::Second, e.lines.translation + std::size_t{1},
                                std::string(ExtractKeyView(pair.translation->line(e.lines.translation))),
                                found->second, e.lines.original + std::size_t{1}}});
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

    const ConsistencyCheck& m_index;
    Check m_check;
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
