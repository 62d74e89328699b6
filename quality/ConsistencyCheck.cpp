#include "quality/ConsistencyCheck.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>

#include "messages/MessageKey.h"
#include "quality/CharacterTable.h"
#include "quality/Characters.h"
#include "quality/ConsistencyText.h"
#include "quality/OrderedPieces.h"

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
    m_pairs.push_back(
        {&original.lines, original.codePage, &translation.lines, translation.codePage, std::move(name)});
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

ConsistencyEntries::ConsistencyEntries(const PairSide& original, const PairSide& translation,
                                       const KeyReport& keys)
    : m_original(original), m_translation(translation), m_keys(keys) {
    RequirePairSize(original, translation);
    const std::vector<PairedKey>& both = keys.lookups.both;
    m_places.resize(both.size());
    m_entries.resize(both.size(), ConsistencyEntry{});
    // The keys of both come in the translation's line order; where the original has them in the same
    // order, as most pairs do, each key's place is its own.
    if (std::is_sorted(both.begin(), both.end(),
                       [](const PairedKey& a, const PairedKey& b) { return a.first < b.first; })) {
        std::iota(m_places.begin(), m_places.end(), std::uint32_t{0});
        return;
    }
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> keyOfLine(original.lines.count(), kNone);
    for (std::size_t k = 0; k < both.size(); ++k) {
        keyOfLine[both[k].first] = static_cast<std::uint32_t>(k);
    }
    std::uint32_t place = 0;
    for (const std::uint32_t k : keyOfLine) {
        if (k != kNone) {
            m_places[k] = place++;
        }
    }
}

void ConsistencyEntries::take(std::size_t shared, std::string_view originalText,
                              std::string_view translationText) {
    const TextTraits original = TraitsOf(m_original.codePage, originalText);
    const TextTraits translation = TraitsOf(m_translation.codePage, translationText);
    if (original.blank || translation.blank) {
        return;
    }
    const PairedKey& key = m_keys.lookups.both[shared];
    m_entries[m_places[shared]] = {original.hash,
                                   translation.hash,
                                   originalText.data(),
                                   translationText.data(),
                                   static_cast<std::uint32_t>(originalText.size()),
                                   static_cast<std::uint32_t>(translationText.size()),
                                   key.first,
                                   key.second};
}

void ConsistencyCheck::add(ConsistencyEntries& entries, std::string name) {
    m_pairs.push_back({&entries.m_original.lines, entries.m_original.codePage, &entries.m_translation.lines,
                       entries.m_translation.codePage, std::move(name)});
    m_pairStarts.push_back(static_cast<std::uint32_t>(m_entries.size()));
    std::vector<Entry>& taken = entries.m_entries;
    taken.erase(std::remove_if(taken.begin(), taken.end(),
                               [](const Entry& entry) { return entry.originalText == nullptr; }),
                taken.end());
    if (m_entries.empty()) {
        m_entries = std::move(taken);
    } else {
        m_entries.insert(m_entries.end(), taken.begin(), taken.end());
    }
    taken = {};
    entries.m_places = {};
}

std::uint32_t ConsistencyCheck::pairOf(std::uint32_t entry) const {
    const auto after = std::upper_bound(m_pairStarts.begin(), m_pairStarts.end(), entry);
    return static_cast<std::uint32_t>(after - m_pairStarts.begin() - 1);
}

/// Finds one of the two checks: inconsistent groups the entries by original and tells their
/// translations apart, reused the other way round.
class ConsistencyCheck::Finder {
public:
    /// Numbers the texts of each entry, the two sides side by side.
    explicit Finder(const ConsistencyCheck& index) : m_index(index) {
        m_translationIds.resize(m_index.m_entries.size());
        m_originalIds.resize(m_index.m_entries.size());
        BesideEachOther(
            WorkerThreads() > 0,
            [this] {
                std::vector<TextSlot> table = emptyTable();
                numberTexts(false, table, m_translationIds);
            },
            [this] {
                std::vector<TextSlot> table = emptyTable();
                numberTexts(true, table, m_originalIds);
            });
    }

    /// Room for run(): the entries by the number of their text, where each number's start, and where
    /// the next entry of each goes while they are placed.
    struct Room {
        std::vector<std::uint32_t> starts;
        std::vector<std::uint32_t> byText;
        std::vector<std::uint32_t> next;
    };

    /// Room for run(check).
    Room room(Check check) const {
        const std::vector<std::uint32_t>& groupIds =
            check == Check::Inconsistent ? m_originalIds : m_translationIds;
        const std::size_t texts =
            groupIds.empty() ? 0 : *std::max_element(groupIds.begin(), groupIds.end()) + 1;
        Room room;
        room.starts.resize(texts + 1);
        room.byText.resize(groupIds.size());
        room.next.resize(texts);
        return room;
    }

    /// Places the entries by the number of their text for `check`, into the room room(check) made.
    void place(Check check, Room& room) const {
        const std::vector<std::uint32_t>& groupIds =
            check == Check::Inconsistent ? m_originalIds : m_translationIds;
        // The entries by the number of their text, each number's in their own order.
        std::vector<std::uint32_t>& starts = room.starts;
        for (const std::uint32_t id : groupIds) {
            ++starts[id + 1];
        }
        for (std::size_t i = 1; i < starts.size(); ++i) {
            starts[i] += starts[i - 1];
        }
        std::vector<std::uint32_t>& byText = room.byText;
        std::vector<std::uint32_t>& next = room.next;
        std::copy(starts.begin(), starts.end() - 1, next.begin());
        for (std::uint32_t entry = 0; entry < groupIds.size(); ++entry) {
            byText[next[groupIds[entry]]++] = entry;
        }
        room.next = {};
    }

    /// The texts of `room` (after place()) in pieces of about `entries` entries each: where each ends.
    static std::vector<std::size_t> pieceEnds(const Room& room, std::size_t entries) {
        std::vector<std::size_t> ends;
        const std::size_t texts = room.starts.empty() ? 0 : room.starts.size() - 1;
        for (std::size_t text = 0; text < texts;) {
            const std::uint32_t first = room.starts[text];
            while (text < texts && room.starts[text] - first < entries) {
                ++text;
            }
            ends.push_back(text);
        }
        return ends;
    }

    /// The findings of `check` among the texts from `from` to `to`, handed to `sink`, with the entries
    /// placed by place().
    void run(Check check, const Room& room, std::size_t from, std::size_t to,
             const std::function<void(PairFinding&&)>& sink) const {
        const bool byOriginal = check == Check::Inconsistent;
        const std::vector<std::uint32_t>& variantIds = byOriginal ? m_translationIds : m_originalIds;
        const std::vector<std::uint32_t>& starts = room.starts;
        const std::vector<std::uint32_t>& byText = room.byText;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> members;
        std::vector<std::vector<std::uint32_t>> variants;
        for (std::size_t text = from; text < to; ++text) {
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
            report(check, variants, sink);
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

    /// A place of the table that numbers the texts: the entry that has a text first and the low half of
    /// the text's hash; kFree where no text is yet.
    struct TextSlot {
        std::uint32_t entry;
        std::uint32_t tag;
    };
    static constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();

    /// The places of the table that numbers the texts of the entries, all free: at most two thirds
    /// are filled.
    std::vector<TextSlot> emptyTable() const {
        const std::size_t entries = m_index.m_entries.size();
        return std::vector<TextSlot>(std::max<std::size_t>(entries + entries / 2, 16), TextSlot{kFree, 0});
    }

    /// Sets `numbers` to the number of the text of each entry's original or translation, `table` being
    /// an emptyTable(): entries with one text have one number, from 0 up, in the order their first
    /// entries come.
    void numberTexts(bool original, std::vector<TextSlot>& table, std::vector<std::uint32_t>& numbers) const {
        const std::vector<Entry>& entries = m_index.m_entries;
        // Files of one code page compare their bytes; otherwise each text's code page is looked up.
        const Pair& firstPair = m_index.m_pairs.front();
        const bool onePage =
            std::all_of(m_index.m_pairs.begin(), m_index.m_pairs.end(), [&](const Pair& pair) {
                return original ? pair.originalCodePage == firstPair.originalCodePage
                                : pair.translationCodePage == firstPair.translationCodePage;
            });
        auto hashOf = [&](std::uint32_t entry) {
            return original ? entries[entry].originalHash : entries[entry].translationHash;
        };
        auto textAt = [&](std::uint32_t entry) {
            const Entry& e = entries[entry];
            return original ? std::string_view(e.originalText, e.originalLength)
                            : std::string_view(e.translationText, e.translationLength);
        };
        auto same = [&](std::uint32_t a, std::uint32_t b) {
            const std::string_view textA = textAt(a);
            const std::string_view textB = textAt(b);
            if (textA.size() != textB.size()) {
                return false;
            }
            if (onePage) {
                return textA == textB;
            }
            return SameText(textA, textOf(a, original).second, textB, textOf(b, original).second);
        };
        // An open table of the texts; a text's first place is the high half of its hash scaled to the
        // table, so that the low half, kept as the tag, still tells texts apart that meet in one run of
        // places. Texts of one hash are compared all the same.
        const std::size_t places = table.size();
        auto home = [places](std::uint64_t hash) {
            return static_cast<std::size_t>(((hash >> 32) * places) >> 32);
        };
        std::uint32_t count = 0;
        const auto n = static_cast<std::uint32_t>(entries.size());
        // The places of later entries' texts, the entries that had those texts first and their texts are
        // far apart in memory: each is fetched a few entries ahead of its turn, one after the other.
        const auto firstWith = [&](std::uint32_t entry) {
            const TextSlot slot = table[home(hashOf(entry))];
            return slot.entry != kFree && slot.tag == static_cast<std::uint32_t>(hashOf(entry)) ? slot.entry
                                                                                                : kFree;
        };
        for (std::uint32_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) {
                __builtin_prefetch(&table[home(hashOf(i + 2 * kAhead))]);
                __builtin_prefetch(textAt(i + 2 * kAhead).data());
            }
            if (i + kAhead < n) {
                if (const std::uint32_t earlier = firstWith(i + kAhead); earlier != kFree) {
                    __builtin_prefetch(&entries[earlier]);
                }
            }
            if (i + kAhead / 2 < n) {
                if (const std::uint32_t earlier = firstWith(i + kAhead / 2); earlier != kFree) {
                    __builtin_prefetch(textAt(earlier).data());
                }
            }
            const std::uint64_t hash = hashOf(i);
            const auto tag = static_cast<std::uint32_t>(hash);
            std::size_t at = home(hash);
            for (;; at = at + 1 == places ? 0 : at + 1) {
                const TextSlot slot = table[at];
                if (slot.entry == kFree) {
                    table[at] = TextSlot{i, tag};
                    numbers[i] = count++;
                    break;
                }
                if (slot.tag == tag && hashOf(slot.entry) == hash && same(i, slot.entry)) {
                    numbers[i] = numbers[slot.entry];
                    break;
                }
            }
        }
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

    void report(Check check, const std::vector<std::vector<std::uint32_t>>& variants,
                const std::function<void(PairFinding&&)>& sink) const {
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
            return std::tuple(a != usual, counts[b], firsts[a]) <
                   std::tuple(b != usual, counts[a], firsts[b]);
        });
        std::size_t allKeys = 0;
        for (const std::vector<std::uint32_t>& variant : variants) {
            allKeys += variant.size();
        }
        // The texts shown are the first few of `ranked` in the messages of every variant: each is made
        // once for the pair it is shown in.
        std::map<std::pair<std::size_t, std::uint32_t>, OtherText> shown;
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
                    found = messages
                                .emplace(pairIndex,
                                         message(check, variants, ranked, v, pairIndex, allKeys, shown))
                                .first;
                }
                const Pair& pair = m_index.m_pairs[pairIndex];
                sink({pairIndex,
                      {check, Side::Second, e.translationLine + std::size_t{1},
                       std::string(ExtractKeyView(pair.translation->line(e.translationLine))), found->second,
                       e.originalLine + std::size_t{1}}});
            }
        }
    }

    /// The message of the keys of variants[own] in pair `ownPair`, `allKeys` being the keys of all the
    /// variants and `shown` the texts shown so far, by variant and pair.
    Text message(Check check, const std::vector<std::vector<std::uint32_t>>& variants,
                 const std::vector<std::size_t>& ranked, std::size_t own, std::uint32_t ownPair,
                 std::size_t allKeys,
                 std::map<std::pair<std::size_t, std::uint32_t>, OtherText>& shown) const {
        const bool original = check == Check::Reused;
        std::vector<OtherText> others;
        for (const std::size_t v : ranked) {
            if (others.size() == kOtherTextsShown) {
                break;
            }
            if (v == own) {
                continue;
            }
            const auto [place, added] = shown.try_emplace({v, ownPair});
            if (added) {
                const auto [text, codePage] = textOf(variants[v].front(), original);
                OtherText& other = place->second;
                other = {DecodeText(codePage, text), {}, variants[v].size()};
                for (std::size_t i = 0; i < variants[v].size() && i < kKeysShown; ++i) {
                    other.keys.push_back(keyLabel(variants[v][i], ownPair));
                }
            }
            others.push_back(place->second);
        }
        return OtherTextsMessage(check, others, variants.size() - 1 - others.size(),
                                 allKeys - variants[own].size());
    }

    static constexpr std::size_t kAhead = 8;

    const ConsistencyCheck& m_index;
    std::vector<std::uint32_t> m_originalIds;
    std::vector<std::uint32_t> m_translationIds;
};

std::vector<PairFinding> ConsistencyCheck::findings(const CheckSet& checks) const {
    std::vector<PairFinding> found;
    if (m_entries.empty() || (!checks.has(Check::Inconsistent) && !checks.has(Check::Reused))) {
        return found;
    }
    const Finder finder(*this);
    std::vector<Check> wanted;
    for (const Check check : {Check::Inconsistent, Check::Reused}) {
        if (checks.has(check)) {
            wanted.push_back(check);
        }
    }
    std::vector<Finder::Room> rooms;
    rooms.reserve(wanted.size());
    for (const Check check : wanted) {
        rooms.push_back(finder.room(check));
    }
    BesideEachOther(
        WorkerThreads() > 0, [&] { finder.place(wanted.front(), rooms.front()); },
        [&] {
            if (wanted.size() > 1) {
                finder.place(wanted.back(), rooms.back());
            }
        });
    // The groups of texts of both checks in pieces on several threads; the order they are found in does
    // not matter, as they are put in the order of their lines.
    constexpr std::size_t kPiece = std::size_t{1} << 10;
    using Pieces = OrderedPieces<PairFinding>;
    std::vector<Pieces::Piece> pieces;
    for (std::size_t c = 0; c < wanted.size(); ++c) {
        std::size_t from = 0;
        for (const std::size_t to : Finder::pieceEnds(rooms[c], kPiece)) {
            pieces.emplace_back([&finder, &rooms, &wanted, c, from, to](const Pieces::Sink& sink) {
                finder.run(wanted[c], rooms[c], from, to, sink);
            });
            from = to;
        }
    }
    Pieces(pieces, WorkerThreads()).deliver([&found](PairFinding&& finding) {
        found.push_back(std::move(finding));
    });
    std::stable_sort(found.begin(), found.end(), [](const PairFinding& a, const PairFinding& b) {
        return std::tie(a.pair, a.finding.line, a.finding.check) <
               std::tie(b.pair, b.finding.line, b.finding.check);
    });
    return found;
}

}  // namespace lexmeld
