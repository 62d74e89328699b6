#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/workspace/EntryChecks.h"
#include "ui/workspace/ZeroedArray.h"

namespace lexmeld::ui {

class EntryFacts;
class SessionEntries;
class SuggestionFinder;

/// inconsistent and reused in the Translate window, with the meaning lexmeld-cli check gives them: an
/// entry takes part when both files have its key in lines of the shape {KEY}{FIELD}{TEXT} and neither
/// text is empty or blank; texts are the same when their characters are; of the texts a group has, the
/// usual one is the one most keys have (of those, the one whose key comes first in the original), and
/// the others are the findings, whose messages are check's.
///
/// It keeps a short hash of each entry's translation as typed (two bytes an entry, 0 for an entry that
/// takes no part) beside the hashes of the originals the suggestions keep, and no texts: the entries of a
/// hash are found by going through the hashes, and their texts are read again to tell a group from a
/// collision. An edit changes the bits of the groups its entry leaves and joins and nothing else; the
/// whole pair is grouped by a pass, a hash after the other, that holds no more than the entries of a
/// small range of hashes at a time.
///
/// Every call is made holding the session's lock (a scan's slice, or SessionEntries::Held).
class ConsistencyFinder {
public:
    /// `originals` gives the hashes of the originals; it must outlive the finder.
    ConsistencyFinder(std::size_t count, const SuggestionFinder& originals);

    /// Takes note of entry `index`'s texts as the session has them (the text as typed for the entry
    /// being edited). Until a pass starts, the groups are not known and no entry is given findings.
    void note(const SessionEntries& entries, std::size_t index, std::string_view original,
              std::string_view translation);
    /// Forgets that the groups are known: the notes of a new look at every entry come.
    void restart() { m_complete = false; }

    /// Starts grouping every entry by its original (inconsistent) and then by its translation (reused),
    /// once every entry was noted; returns how many steps passSlice() takes.
    std::size_t startPass();
    /// Groups the entries of steps [begin, end) (all those left when `end` is the last), setting and
    /// clearing the bits of inconsistent and reused in `facts`.
    void passSlice(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts);

    /// The entry being edited and its translation as typed (none: no entry is being edited). The groups
    /// its entry leaves and joins get their bits anew in `facts`; the findings of the entry are returned,
    /// without those ignored for it.
    std::vector<ShownFinding> live(const SessionEntries& entries, std::optional<std::size_t> index,
                                   std::string text, EntryFacts& facts);
    /// After the session's translations of `changed` changed (an undo, a replace): their hashes, and,
    /// with `regroup`, the bits of the groups they left and joined.
    void changed(const SessionEntries& entries, const std::vector<std::size_t>& changed, bool regroup,
                 EntryFacts& facts);

private:
    enum class Side : std::uint8_t { Originals, Translations };
    struct Member {
        std::uint32_t entry;
        std::uint32_t order;
        std::string group;
        std::string variant;
    };

    std::uint16_t hashOf(Side side, std::size_t entry) const;
    std::string translationOf(const SessionEntries& entries, std::size_t entry) const;
    std::uint16_t translationHash(const SessionEntries& entries, std::size_t entry, std::string_view translation) const;
    void setHash(std::size_t entry, std::uint16_t hash);
    /// The entries whose hash on `side` is `hash`.
    std::vector<std::uint32_t> withHash(Side side, std::uint16_t hash) const;
    /// Groups `candidates` (of one hash) by their texts and sets their bits; the finding of `want`, when
    /// it is among them and has one, goes into `found`.
    void regroup(const SessionEntries& entries, Side side, const std::vector<std::uint32_t>& candidates,
                 EntryFacts* facts, std::optional<std::size_t> want, std::vector<ShownFinding>* found) const;
    void regroupHash(const SessionEntries& entries, Side side, std::uint16_t hash, EntryFacts* facts,
                     std::optional<std::size_t> want, std::vector<ShownFinding>* found) const;
    /// The bits of the groups entry `index` left (its hash was `before`) and joined; with `found`, the
    /// entry's own findings go there.
    void regroupAround(const SessionEntries& entries, std::size_t index, std::uint16_t before, EntryFacts& facts,
                       std::vector<ShownFinding>* found);

    const SuggestionFinder& m_originals;
    ZeroedArray<std::uint16_t> m_translations;
    bool m_complete = false;
    std::optional<std::size_t> m_live;
    std::string m_liveText;
    // Changes of the hashes outside the pass, which makes it read the hashes of its range again.
    std::uint64_t m_generation = 0;

    struct Pass {
        Side side = Side::Originals;
        std::uint32_t next = 1;  // the next hash to group
        std::vector<std::pair<std::uint16_t, std::uint32_t>> range;  // hash and entry, of a range of hashes
        std::size_t at = 0;
        bool loaded = false;
        bool finished = true;
        std::uint64_t generation = 0;
        std::size_t done = 0;
        std::size_t steps = 0;
    };
    Pass m_pass;
};

}  // namespace lexmeld::ui
