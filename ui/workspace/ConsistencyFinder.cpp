/*
 * Finds entries that share an original but differ in translation, and entries that share a
 * translation but differ in original. Both searches run through regroup(), which swaps the roles
 * of the two texts according to the side. Hashes only pick candidates; the texts read afterwards
 * decide the groups. note() fills the hashes, startPass() and passSlice() then group the whole
 * pair, and live() and changed() regroup around single entries from then on. The text being typed
 * takes the place of the session's translation throughout.
 */
#include "ui/workspace/ConsistencyFinder.h"

#include <algorithm>
#include <tuple>

#include "common/CodePage.h"
#include "quality/Characters.h"
#include "quality/ConsistencyText.h"
#include "translate/Entry.h"
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

namespace {

// The pass holds the entries of this many hashes at a time: about one in 64 of a pair's.
constexpr std::uint32_t kRangeHashes = 1024;
// One more than the largest 16-bit hash; 65536 / 1024 gives 64 ranges for each side.
constexpr std::uint32_t kHashes = 1U << 16;

// Changes one check's bit and leaves the bits of the other checks alone; the mask is written back
// only when it differs.
void SetBit(EntryFacts& facts, std::size_t entry, FindingMask bit, bool on) {
    const FindingMask mask = facts.mask(entry);
    const auto changed = static_cast<FindingMask>(on ? mask | bit : mask & ~bit);
    if (changed != mask) {
        facts.setMask(entry, changed);
    }
}

}  // namespace

ConsistencyFinder::ConsistencyFinder(std::size_t count, const SuggestionFinder& originals)
    : m_originals(originals), m_translations(count) {}

std::uint16_t ConsistencyFinder::translationHash(const SessionEntries& entries, std::size_t entry,
                                                 std::string_view translation) const {
    if (!entries.hasOriginal(entry) || entries.raw(entry) || IsBlankUtf8(translation) ||
        IsBlankUtf8(entries.original(entry))) {
        return 0;
    }
    return ShortTextHash(translation);
}

// Writes the hash without counting a change in m_generation, unlike setHash(). The pass starts
// with no range loaded, so notes taken before startPass() are still seen by it.
void ConsistencyFinder::note(const SessionEntries& entries, std::size_t index, std::string_view original,
                             std::string_view translation) {
    const std::string_view text = m_live == index ? std::string_view(m_liveText) : translation;
    const bool takesPart = entries.hasOriginal(index) && !entries.raw(index) && !IsBlankUtf8(original) && !IsBlankUtf8(text);
    m_translations[index] = takesPart ? ShortTextHash(text) : 0;
}

// An entry whose translation hash is 0 counts as 0 on the originals' side too, whatever its
// original hashes to. One stored zero therefore takes it out of both kinds of group.
std::uint16_t ConsistencyFinder::hashOf(Side side, std::size_t entry) const {
    if (side == Side::Translations) {
        return m_translations[entry];
    }
    return m_translations[entry] == 0 ? 0 : m_originals.originalHashes()[entry];
}

std::string ConsistencyFinder::translationOf(const SessionEntries& entries, std::size_t entry) const {
    return m_live == entry ? m_liveText : entries.translation(entry);
}

// Counting the change makes a running pass reload its range. An edit that leaves the hash the same
// needs no reload, because the range holds hashes and entry numbers while regroup() reads the
// texts afresh.
void ConsistencyFinder::setHash(std::size_t entry, std::uint16_t hash) {
    if (m_translations[entry] != hash) {
        m_translations[entry] = hash;
        ++m_generation;
    }
}

// Goes through every entry, so each call costs time in proportion to the size of the pair. The
// result is in ascending entry order and may mix different texts that share a hash.
std::vector<std::uint32_t> ConsistencyFinder::withHash(Side side, std::uint16_t hash) const {
    std::vector<std::uint32_t> found;
    const std::size_t count = m_translations.size();
    const std::uint16_t* translations = &m_translations[0];
    if (side == Side::Translations) {
        for (std::size_t entry = 0; entry < count; ++entry) {
            if (translations[entry] == hash) {
                found.push_back(static_cast<std::uint32_t>(entry));
            }
        }
        return found;
    }
    const std::uint16_t* originals = &m_originals.originalHashes()[0];
    for (std::size_t entry = 0; entry < count; ++entry) {
        if (originals[entry] == hash && translations[entry] != 0) {
            found.push_back(static_cast<std::uint32_t>(entry));
        }
    }
    return found;
}

// Sorts the candidates by shared text, then splits each group into variants by the text of the
// other side. With null `facts` no bits are touched, and with null `found` no message is built.
void ConsistencyFinder::regroup(const SessionEntries& entries, Side side, const std::vector<std::uint32_t>& candidates,
                                EntryFacts* facts, std::optional<std::size_t> want,
                                std::vector<ShownFinding>* found) const {
    const Check check = side == Side::Originals ? Check::Inconsistent : Check::Reused;
    const std::string name(CheckName(check));
    const FindingMask bit = MaskOf(static_cast<EntryCheck>(check));
    std::vector<Member> members;
    members.reserve(candidates.size());
    for (const std::uint32_t entry : candidates) {
        members.push_back({entry, static_cast<std::uint32_t>(entries.originalLine(entry)),
                           side == Side::Originals ? entries.original(entry) : translationOf(entries, entry), {}});
    }
    // Sorting brings equal texts together, so that a collision ends up as separate neighbouring
    // groups rather than one.
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return std::tie(a.group, a.order) < std::tie(b.group, b.order); });
    // An ignored finding has its bit cleared, not merely left unset, so ignoring takes effect on
    // the next regrouping.
    const auto mark = [&](std::uint32_t entry, bool on) {
        if (facts != nullptr) {
            SetBit(*facts, entry, bit, on && !entries.ignores(entry, name));
        }
    };
    for (std::size_t from = 0; from < members.size();) {
        std::size_t to = from + 1;
        while (to < members.size() && members[to].group == members[from].group) {
            ++to;
        }
        // An entry alone with its text has nothing to disagree with. Its bit is still cleared, as
        // it may date from a time when the group had more members.
        if (to - from < 2) {
            mark(members[from].entry, false);
            from = to;
            continue;
        }
        // The texts of the other side tell the group's variants apart, each with its keys in the
        // original's order.
        for (std::size_t i = from; i < to; ++i) {
            const std::uint32_t entry = members[i].entry;
            members[i].variant = side == Side::Originals ? translationOf(entries, entry) : entries.original(entry);
        }
        std::sort(members.begin() + static_cast<std::ptrdiff_t>(from), members.begin() + static_cast<std::ptrdiff_t>(to),
                  [](const Member& a, const Member& b) {
                      return std::tie(a.variant, a.order) < std::tie(b.variant, b.order);
                  });
        std::vector<std::pair<std::size_t, std::size_t>> variants;  // [begin, end) among the members
        for (std::size_t i = from; i < to; ++i) {
            if (i == from || members[i].variant != members[i - 1].variant) {
                variants.emplace_back(i, i);
            }
            variants.back().second = i + 1;
        }
        std::vector<std::size_t> counts;
        std::vector<std::size_t> firsts;
        for (const auto& [begin, end] : variants) {
            counts.push_back(end - begin);
            firsts.push_back(members[begin].order);
        }
        // With a single variant the value 0 is a placeholder: the size checks below keep anything
        // from being marked.
        const std::size_t usual = variants.size() < 2 ? 0 : UsualText(counts, firsts);
        for (std::size_t v = 0; v < variants.size(); ++v) {
            for (std::size_t i = variants[v].first; i < variants[v].second; ++i) {
                mark(members[i].entry, variants.size() > 1 && v != usual);
                // Only an entry with an unusual text gets a message, so the usual variant is
                // always among the others ranked below.
                if (want && members[i].entry == *want && variants.size() > 1 && v != usual && found != nullptr &&
                    !entries.ignores(*want, name)) {
                    // The other texts as check lists them: the usual one first, then the most used.
                    std::vector<std::size_t> ranked;
                    for (std::size_t r = 0; r < variants.size(); ++r) {
                        if (r != v) {
                            ranked.push_back(r);
                        }
                    }
                    // False sorts before true, which puts the usual text first. The counts are
                    // swapped between a and b to sort in descending order, and equal counts fall
                    // back to the earlier line. With counts 1, 3, 2 and the entry in variant 0,
                    // the order is variant 1, then variant 2.
                    std::sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
                        return std::tuple(a != usual, counts[b], firsts[a]) <
                               std::tuple(b != usual, counts[a], firsts[b]);
                    });
                    std::vector<OtherText> others;
                    std::size_t otherKeys = 0;
                    for (const std::size_t r : ranked) {
                        // Keys are added up before the limit is tested, and the loop goes on past
                        // the limit, because the message also takes the total for texts that are
                        // not listed.
                        otherKeys += counts[r];
                        if (others.size() == kOtherTextsShown) {
                            continue;
                        }
                        OtherText other{FromUtf8(members[variants[r].first].variant), {}, counts[r]};
                        // The members of a variant are sorted by line, so the keys listed are the
                        // earliest ones in the original.
                        for (std::size_t k = variants[r].first; k < variants[r].second && other.keys.size() < kKeysShown;
                             ++k) {
                            other.keys.push_back(entries.key(members[k].entry));
                        }
                        others.push_back(std::move(other));
                    }
                    found->push_back(
                        {static_cast<EntryCheck>(check),
                         OtherTextsMessage(check, others, ranked.size() - others.size(), otherKeys).translated()});
                }
            }
        }
        from = to;
    }
}

void ConsistencyFinder::regroupHash(const SessionEntries& entries, Side side, std::uint16_t hash, EntryFacts* facts,
                                    std::optional<std::size_t> want, std::vector<ShownFinding>* found) const {
    // Hash 0 marks entries that take no part; grouping them would compare texts that must not be
    // compared.
    if (hash != 0) {
        regroup(entries, side, withHash(side, hash), facts, want, found);
    }
}

// Must be called after the new hash is stored, since withHash() searches the stored hashes;
// `before` is the only trace of the group that was left.
void ConsistencyFinder::regroupAround(const SessionEntries& entries, std::size_t index, std::uint16_t before,
                                      EntryFacts& facts, std::vector<ShownFinding>* found) {
    const std::uint16_t now = m_translations[index];
    const std::optional<std::size_t> want = found != nullptr ? std::optional(index) : std::nullopt;
    // When the hash is unchanged, the regrouping under `now` at the end covers both the old and
    // the new text, even if they differ and merely collide.
    if (before != 0 && before != now) {
        regroupHash(entries, Side::Translations, before, &facts, std::nullopt, nullptr);
    }
    const std::uint16_t original = m_originals.originalHashes()[index];
    if (now == 0) {
        // Taking no part, the entry leaves the group of its original too.
        SetBit(facts, index, ConsistencyMask(), false);
        // With its hash now 0 the entry is no longer found among the candidates, so this updates
        // only those that remain. If it was 0 before as well, no group has lost a member.
        if (before != 0) {
            regroupHash(entries, Side::Originals, original, &facts, std::nullopt, nullptr);
        }
        return;
    }
    // The original stays the same, but its group is regrouped on every edit: a new translation can
    // change which variant is usual, and with it the bits of other entries.
    regroupHash(entries, Side::Originals, original, &facts, want, found);
    regroupHash(entries, Side::Translations, now, &facts, want, found);
}

// Puts the entry left behind back to the session's text before taking up the new one. Called again
// for the same entry, it skips the first part and just replaces the typed text.
std::vector<ShownFinding> ConsistencyFinder::live(const SessionEntries& entries, std::optional<std::size_t> index,
                                                  std::string text, EntryFacts& facts) {
    std::vector<ShownFinding> found;
    if (m_live && m_live != index) {
        // The entry left keeps what the session has for it.
        const std::size_t left = *m_live;
        const std::string kept = entries.translation(left);
        // Compared before the typed text is cleared. If both are equal, the groups already reflect
        // this text and need no regrouping.
        const bool differs = kept != m_liveText;
        // Has to come before regroupAround(), or translationOf() would still give the live text
        // for this entry.
        m_live.reset();
        m_liveText.clear();
        const std::uint16_t before = m_translations[left];
        setHash(left, translationHash(entries, left, kept));
        if (m_complete && differs) {
            regroupAround(entries, left, before, facts, nullptr);
        }
    }
    if (!index) {
        return found;
    }
    // Set before regrouping, so that the groups are built from the typed text and not from the
    // session's.
    m_live = index;
    m_liveText = std::move(text);
    const std::uint16_t before = m_translations[*index];
    setHash(*index, translationHash(entries, *index, m_liveText));
    // Until a pass starts, the hash is kept up to date but no findings are returned.
    if (!m_complete) {
        return found;
    }
    regroupAround(entries, *index, before, facts, &found);
    return found;
}

void ConsistencyFinder::changed(const SessionEntries& entries, const std::vector<std::size_t>& changed, bool regroup,
                                EntryFacts& facts) {
    for (const std::size_t entry : changed) {
        // The session's new text replaces what was typed; otherwise translationOf() would bring
        // back the old text just below.
        if (m_live == entry) {
            m_liveText = entries.translation(entry);
        }
        const std::uint16_t before = m_translations[entry];
        setHash(entry, translationHash(entries, entry, translationOf(entries, entry)));
        if (regroup && m_complete) {
            regroupAround(entries, entry, before, facts, nullptr);
        }
    }
}

// Sets m_complete before anything is grouped, so edits made between slices already regroup their
// own entries. An entry with a hash on both sides counts as two steps, one for each side.
std::size_t ConsistencyFinder::startPass() {
    m_complete = true;
    m_pass = Pass{};
    m_pass.finished = false;
    for (std::size_t entry = 0; entry < m_translations.size(); ++entry) {
        m_pass.steps += (hashOf(Side::Originals, entry) != 0 ? 1 : 0) + (m_translations[entry] != 0 ? 1 : 0);
    }
    return m_pass.steps;
}

void ConsistencyFinder::passSlice(const SessionEntries& entries, std::size_t /*begin*/, std::size_t end,
                                  EntryFacts& facts) {
    Pass& pass = m_pass;
    const bool last = end >= pass.steps;
    std::uint32_t rangeEnd = (pass.next / kRangeHashes + 1) * kRangeHashes;
    // The last slice ignores the step count and runs until finished, because edits may have
    // changed the number of entries since startPass() counted them.
    while (!pass.finished && (last || pass.done < end)) {
        // A reload begins at pass.next, so hashes already grouped are not repeated: with next at
        // 500, it reads 500 to 1023. Edits to the earlier ones were handled by regroupAround().
        if (!pass.loaded || pass.generation != m_generation) {
            // The entries of the hashes from the next one to the end of its range, by hash.
            rangeEnd = (pass.next / kRangeHashes + 1) * kRangeHashes;
            pass.range.clear();
            for (std::size_t entry = 0; entry < m_translations.size(); ++entry) {
                const std::uint16_t hash = hashOf(pass.side, entry);
                if (hash >= pass.next && hash < rangeEnd) {
                    pass.range.emplace_back(hash, static_cast<std::uint32_t>(entry));
                }
            }
            std::sort(pass.range.begin(), pass.range.end());
            pass.at = 0;
            pass.loaded = true;
            pass.generation = m_generation;
        }
        if (pass.at == pass.range.size()) {
            pass.loaded = false;
            pass.next = rangeEnd;
            if (pass.next >= kHashes) {
                // The second side starts from 1 again, since 0 is not a group.
                if (pass.side == Side::Originals) {
                    pass.side = Side::Translations;
                    pass.next = 1;
                } else {
                    pass.finished = true;
                    pass.range = {};
                }
            }
            continue;
        }
        // All entries of a hash go in together, so a group is never split between slices.
        // pass.done can therefore run past `end`.
        const std::uint16_t hash = pass.range[pass.at].first;
        std::vector<std::uint32_t> candidates;
        std::size_t to = pass.at;
        for (; to < pass.range.size() && pass.range[to].first == hash; ++to) {
            candidates.push_back(pass.range[to].second);
        }
        regroup(entries, pass.side, candidates, &facts, std::nullopt, nullptr);
        pass.done += to - pass.at;
        pass.at = to;
        pass.next = std::uint32_t{hash} + 1;
    }
}

}  // namespace lexmeld::ui
