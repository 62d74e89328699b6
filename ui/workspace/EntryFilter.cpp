/*
 * Decides which entries a list shows, keeps the mapping between rows and entries, and tallies
 * entries by state. FilterEntries scans the learnt facts and produces ascending entry numbers, the
 * order EntryRows needs for its binary searches. EntryRows stores no list while every entry is
 * shown; the first change that needs one writes it out. CountStates makes a full tally, which
 * StateCounts::move then adjusts for one entry at a time.
 */
#include "ui/workspace/EntryFilter.h"

#include <algorithm>
#include <numeric>

#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"

namespace lexmeld::ui {

bool EntryFilter::matches(EntryState state, FindingMask mask) const {
    switch (kind) {
        case Kind::All:
            return true;
        case Kind::Untranslated:
            return state == EntryState::Untranslated;
        case Kind::NeedsReview:
            return state == EntryState::NeedsReview;
        case Kind::WithFindings:
            // With a check chosen, its bit must be set; a check without a bit in the mask
            // therefore matches no entry. Without one, a finding of whichever check is enough.
            return check ? (mask & MaskOf(*check)) != 0 : mask != 0;
        case Kind::Obsolete:
            break;
    }
    return state == EntryState::Obsolete;
}

bool NeedsWork(EntryState state, FindingMask mask) {
    return state == EntryState::Untranslated || state == EntryState::NeedsReview ||
           (state != EntryState::Obsolete && mask != 0);
}

bool SearchFinds(const TextSearch& search, const SessionEntries& entries, std::size_t index) {
    return search.foundIn(entries.key(index)) || search.foundIn(entries.original(index)) ||
           search.foundIn(entries.translation(index));
}

void EntryRows::showAll(std::size_t count) {
    m_all = true;
    m_count = count;
    m_entries = {};
}

void EntryRows::show(std::vector<std::uint32_t> entries) {
    // The list must already be ascending and free of duplicates: it is stored as given, and
    // lowerBound searches it by halves.
    m_all = false;
    m_entries = std::move(entries);
}

void EntryRows::append(const std::vector<std::uint32_t>& entries) {
    materialise();
    for (const std::uint32_t entry : entries) {
        // An entry past the last one goes straight to the end; others take the slower insert,
        // which also drops repeats. With 2 and 5 shown, appending 4 and 7 inserts 4 between them
        // and pushes 7 at the end.
        if (m_entries.empty() || entry > m_entries.back()) {
            m_entries.push_back(entry);
        } else {
            insert(entry);
        }
    }
}

std::size_t EntryRows::lowerBound(std::size_t entry) const {
    if (m_all) {
        return std::min(entry, m_count);
    }
    // With 2, 5 and 9 shown, entry 6 gives row 2 and entry 10 gives row 3, one past the end. That
    // is why rowOf checks the size before it reads the row.
    return static_cast<std::size_t>(std::lower_bound(m_entries.begin(), m_entries.end(), entry) -
                                    m_entries.begin());
}

std::optional<std::size_t> EntryRows::rowOf(std::size_t entry) const {
    const std::size_t row = lowerBound(entry);
    if (row < size() && entryAt(row) == entry) {
        return row;
    }
    return std::nullopt;
}

void EntryRows::insert(std::size_t entry) {
    if (rowOf(entry)) {
        return;
    }
    // The list has to exist before the insertion point is taken, as the iterator below points into
    // it.
    materialise();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(lowerBound(entry)),
                     static_cast<std::uint32_t>(entry));
}

void EntryRows::remove(std::size_t entry) {
    const std::optional<std::size_t> row = rowOf(entry);
    if (!row) {
        return;
    }
    // The row found above stays right, because writing the list out puts each entry at the row
    // equal to its index.
    materialise();
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*row));
}

void EntryRows::materialise() {
    if (!m_all) {
        return;
    }
    // Turns the implicit "every entry" into a real list without moving a row: a count of 4 becomes
    // 0, 1, 2, 3, from which one can then be removed.
    m_entries.resize(m_count);
    std::iota(m_entries.begin(), m_entries.end(), std::uint32_t{0});
    m_all = false;
}

std::vector<std::uint32_t> FilterEntries(const EntryFacts& facts, const EntryFilter& filter,
                                         const StateOf& unknown) {
    std::vector<std::uint32_t> shown;
    const std::size_t count = facts.count();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<EntryState> state = facts.state(i);
        // The callback is asked just for entries whose state is not learnt, so its cost falls on
        // those alone.
        if (filter.matches(state ? *state : unknown(i), facts.mask(i))) {
            shown.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return shown;
}

void StateCounts::move(EntryState from, EntryState to, std::uint64_t words) {
    // The entry must already be counted under `from` with the same `words`, or the unsigned totals
    // drift or wrap below zero. Moving 12 words from Untranslated to Translated takes 1 and 12
    // from one pair of totals and adds them to the other. Equal states cancel out, and obsolete
    // entries have no word total.
    const auto change = [this, words](EntryState state, int by) {
        const auto step = [by](auto& count, std::uint64_t amount) {
            count = by > 0 ? count + amount : count - amount;
        };
        switch (state) {
            case EntryState::Translated:
                step(translated, 1);
                step(translatedWords, words);
                break;
            case EntryState::Untranslated:
                step(untranslated, 1);
                step(untranslatedWords, words);
                break;
            case EntryState::NeedsReview:
                step(needsReview, 1);
                step(needsReviewWords, words);
                break;
            case EntryState::Obsolete:
                step(obsolete, 1);
                break;
        }
    };
    change(from, -1);
    change(to, 1);
}

StateCounts CountStates(const EntryFacts& facts) {
    StateCounts counts;
    const std::size_t count = facts.count();
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<EntryState> state = facts.state(i);
        if (!state) {
            // Entries not learnt yet are left out, so the counts can add up to less than
            // facts.count().
            continue;
        }
        switch (*state) {
            case EntryState::Translated:
                ++counts.translated;
                counts.translatedWords += facts.words(i);
                break;
            case EntryState::Untranslated:
                ++counts.untranslated;
                counts.untranslatedWords += facts.words(i);
                break;
            case EntryState::NeedsReview:
                ++counts.needsReview;
                counts.needsReviewWords += facts.words(i);
                break;
            case EntryState::Obsolete:
                ++counts.obsolete;
                break;
        }
    }
    return counts;
}

}  // namespace lexmeld::ui
