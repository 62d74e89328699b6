#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "translate/Entry.h"
#include "ui/workspace/EntryChecks.h"
#include "ui/workspace/TextSearch.h"

namespace lexmeld::ui {

class EntryFacts;
class SessionEntries;

/// Which entries a list shows.
struct EntryFilter {
    enum class Kind { All, Untranslated, NeedsReview, WithFindings, Obsolete };
    Kind kind = Kind::All;
    /// For WithFindings: the check the findings must be of; any when nullopt.
    std::optional<EntryCheck> check;

    bool matches(EntryState state, FindingMask mask) const;
    bool operator==(const EntryFilter&) const = default;
};

/// Whether an entry wants the translator: untranslated, to be reviewed, or with a finding. An obsolete
/// entry never does, as its key is gone from the original.
bool NeedsWork(EntryState state, FindingMask mask);

/// Whether `search` finds its text in the entry's key, original or translation.
bool SearchFinds(const TextSearch& search, const SessionEntries& entries, std::size_t index);

/// The entries a list shows, in entry order, each at a row: every entry, or those given.
class EntryRows {
public:
    /// Every one of `count` entries, each at the row of its index.
    void showAll(std::size_t count);
    /// The entries given, in entry order.
    void show(std::vector<std::uint32_t> entries);
    /// Adds entries in entry order, mostly after every one shown; one shown already stays once.
    void append(const std::vector<std::uint32_t>& entries);

    std::size_t size() const { return m_all ? m_count : m_entries.size(); }
    bool empty() const { return size() == 0; }
    std::size_t entryAt(std::size_t row) const { return m_all ? row : m_entries[row]; }
    /// The row of the entry; nullopt when it is not shown.
    std::optional<std::size_t> rowOf(std::size_t entry) const;
    /// The row the entry is at or would be put at: the number of rows of entries before it.
    std::size_t lowerBound(std::size_t entry) const;
    /// Shows the entry too, at its place in entry order.
    void insert(std::size_t entry);
    /// Stops showing the entry.
    void remove(std::size_t entry);

private:
    void materialise();

    bool m_all = true;
    std::size_t m_count = 0;
    std::vector<std::uint32_t> m_entries;
};

/// The state of an entry whose state is not learnt yet.
using StateOf = std::function<EntryState(std::size_t entry)>;

/// The entries that `filter` lets through, in entry order; `unknown` tells the states not learnt yet.
std::vector<std::uint32_t> FilterEntries(const EntryFacts& facts, const EntryFilter& filter,
                                         const StateOf& unknown);

/// How many entries are in each state, and how many words their originals have.
struct StateCounts {
    std::size_t translated = 0;
    std::size_t untranslated = 0;
    std::size_t needsReview = 0;
    std::size_t obsolete = 0;
    std::uint64_t translatedWords = 0;
    std::uint64_t untranslatedWords = 0;
    std::uint64_t needsReviewWords = 0;

    /// Counts an entry of `words` words in state `to` instead of `from`.
    void move(EntryState from, EntryState to, std::uint64_t words);
    bool operator==(const StateCounts&) const = default;
};

/// The counts of the entries whose state is learnt.
StateCounts CountStates(const EntryFacts& facts);

}  // namespace lexmeld::ui
