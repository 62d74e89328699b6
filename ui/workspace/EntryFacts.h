#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "translate/Entry.h"
#include "ui/workspace/EntryChecks.h"

namespace lexmeld::ui {

class SessionEntries;

/// What the window knows of each entry, so that it can filter, count and look through every entry at
/// once without asking the session: its state, the findings of its checks as a mask and the number of
/// words of its original, five bytes an entry. Passes on another thread fill them in while the window
/// reads them: a state not learnt yet is unknown, and an entry not checked yet reads as having no
/// findings and no words.
class EntryFacts {
public:
    explicit EntryFacts(std::size_t count);

    std::size_t count() const { return m_count; }
    /// The entry's state; nullopt until it is learnt.
    std::optional<EntryState> state(std::size_t index) const {
        const std::uint8_t state = m_states[index].load(std::memory_order_relaxed);
        return state == kUnknown ? std::nullopt : std::optional<EntryState>(static_cast<EntryState>(state));
    }
    void setState(std::size_t index, EntryState state) {
        m_states[index].store(static_cast<std::uint8_t>(state), std::memory_order_relaxed);
    }
    FindingMask mask(std::size_t index) const { return m_masks[index].load(std::memory_order_relaxed); }
    void setMask(std::size_t index, FindingMask mask) { m_masks[index].store(mask, std::memory_order_relaxed); }
    /// The words of the entry's original (at most 65535).
    std::uint16_t words(std::size_t index) const { return m_words[index].load(std::memory_order_relaxed); }
    void setWords(std::size_t index, std::size_t words);

private:
    static constexpr std::uint8_t kUnknown = 0xFF;

    std::size_t m_count;
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_states;
    std::unique_ptr<std::atomic<FindingMask>[]> m_masks;
    std::unique_ptr<std::atomic<std::uint16_t>[]> m_words;
};

/// The words of a UTF-8 text: runs of letters and digits, Cyrillic included.
std::size_t CountWords(std::string_view text);

/// Learns the states of entries [begin, end) of `entries` into `facts`. Another thread calls it
/// holding the session's lock.
void LearnStates(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts);

/// Checks entries [begin, end) of `entries` and counts the words of their originals into `facts`.
/// Another thread calls it holding the session's lock.
void LearnFacts(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts);

}  // namespace lexmeld::ui
