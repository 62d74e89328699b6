#include "quality/ConsistencyCheck.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <map>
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


/// Runs `a` on a thread of its own beside `b` on the calling one when the process may use more than one
/// core, else one after the other; the first failure of either is thrown once both are done.
template <typename A, typename B>
void BesideEachOther(A&& a, B&& b) {
    std::optional<std::thread> helper;
    std::exception_ptr failure;
    if (WorkerThreads() > 0) {
        try {
            helper.emplace([&a, &failure] {
                try {
                    a();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch)
            // Without a thread to spare, one after the other.
        }
    }
    if (!helper) {
        a();
    }
    try {
        b();
    } catch (...) {
        if (helper) {
            helper->join();
        }
        throw;
    }
    if (helper) {
        helper->join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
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
        // One side after the other in one table, so that its room is needed once.
        std::vector<TextSlot> table = emptyTable();
        m_translationIds.resize(m_index.m_entries.size());
        numberTexts(false, table, m_translationIds);
        std::fill(table.begin(), table.end(), TextSlot{kFree, 0});
        m_originalIds.resize(m_index.m_entries.size());
        numberTexts(true, table, m_originalIds);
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
        const std::vector<std::uint32_t>& groupIds = check == Check::Inconsistent ? m_originalIds : m_translationIds;
        const std::size_t texts = groupIds.empty() ? 0 : *std::max_element(groupIds.begin(), groupIds.end()) + 1;
        Room room;
        room.starts.resize(texts + 1);
        room.byText.resize(groupIds.size());
        room.next.resize(texts);
        return room;
    }

    /// The findings of `check`, added to `out`, with the room room(check) made.
    void run(Check check, Room& room, std::vector<PairFinding>& out) const {
        const bool byOriginal = check == Check::Inconsistent;
        const std::vector<std::uint32_t>& groupIds = byOriginal ? m_originalIds : m_translationIds;
        const std::vector<std::uint32_t>& variantIds = byOriginal ? m_translationIds : m_originalIds;
        // The entries by the number of their text, each number's in their own order.
        const std::size_t texts = room.next.size();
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
            report(check, variants, out);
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
        const bool onePage = std::all_of(m_index.m_pairs.begin(), m_index.m_pairs.end(), [&](const Pair& pair) {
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
        for (std::uint32_t i = 0; i < n; ++i) {
            // The places and texts of later entries are far apart in memory: fetch them ahead.
            if (i + kAhead < n) {
                __builtin_prefetch(&table[home(hashOf(i + kAhead))]);
                __builtin_prefetch(textAt(i + kAhead).data());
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
                std::vector<PairFinding>& out) const {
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
                    found = messages.emplace(pairIndex, message(check, variants, ranked, v, pairIndex)).first;
                }
                const Pair& pair = m_index.m_pairs[pairIndex];
                out.push_back({pairIndex,
                               {check, Side::Second, e.translationLine + std::size_t{1},
                                std::string(ExtractKeyView(pair.translation->line(e.translationLine))),
                                found->second, e.originalLine + std::size_t{1}}});
            }
        }
    }

    Text message(Check check, const std::vector<std::vector<std::uint32_t>>& variants,
                 const std::vector<std::size_t>& ranked, std::size_t own, std::uint32_t ownPair) const {
        const bool original = check == Check::Reused;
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
        return OtherTextsMessage(check, others, variants.size() - 1 - others.size(), otherKeys);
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
    // The two checks side by side, each into a list of its own, the findings of inconsistent first.
    const Finder finder(*this);
    std::vector<PairFinding> reused;
    Finder::Room inconsistentRoom = checks.has(Check::Inconsistent) ? finder.room(Check::Inconsistent) : Finder::Room();
    Finder::Room reusedRoom = checks.has(Check::Reused) ? finder.room(Check::Reused) : Finder::Room();
    BesideEachOther(
        [&] {
            if (checks.has(Check::Inconsistent)) {
                finder.run(Check::Inconsistent, inconsistentRoom, found);
            }
        },
        [&] {
            if (checks.has(Check::Reused)) {
                finder.run(Check::Reused, reusedRoom, reused);
            }
        });
    found.reserve(found.size() + reused.size());
    std::move(reused.begin(), reused.end(), std::back_inserter(found));
    reused = {};
    std::stable_sort(found.begin(), found.end(), [](const PairFinding& a, const PairFinding& b) {
        return std::tie(a.pair, a.finding.line, a.finding.check) < std::tie(b.pair, b.finding.line, b.finding.check);
    });
    return found;
}

}  // namespace lexmeld
