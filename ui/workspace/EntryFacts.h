#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "translate/Entry.h"
#include "ui/workspace/EntryChecks.h"
#include "ui/workspace/ZeroedArray.h"

namespace lexmeld::ui {

class ConsistencyFinder;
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
        const std::uint8_t state = load(m_states, index);
        return state == 0 ? std::nullopt : std::optional<EntryState>(static_cast<EntryState>(state - 1));
    }
    void setState(std::size_t index, EntryState state) {
        store(m_states, index, static_cast<std::uint8_t>(static_cast<std::uint8_t>(state) + 1));
    }
    FindingMask mask(std::size_t index) const { return load(m_masks, index); }
    void setMask(std::size_t index, FindingMask mask) { store(m_masks, index, mask); }
    /// The words of the entry's original (at most 65535).
    std::uint16_t words(std::size_t index) const { return load(m_words, index); }
    void setWords(std::size_t index, std::size_t words);

private:
    // The window's thread reads what a pass writes: each value is read and written whole.
    template <typename T>
    static T load(const ZeroedArray<T>& values, std::size_t index) {
        return std::atomic_ref<T>(const_cast<T&>(values[index])).load(std::memory_order_relaxed);
    }
    template <typename T>
    static void store(ZeroedArray<T>& values, std::size_t index, T value) {
        std::atomic_ref<T>(values[index]).store(value, std::memory_order_relaxed);
    }

    std::size_t m_count;
    // The state plus one; 0 while it is not learnt.
    ZeroedArray<std::uint8_t> m_states;
    ZeroedArray<FindingMask> m_masks;
    ZeroedArray<std::uint16_t> m_words;
};

/// The words of a UTF-8 text: runs of letters and digits, Cyrillic included.
std::size_t CountWords(std::string_view text);

/// Learns the states of entries [begin, end) of `entries` into `facts`. Another thread calls it
/// holding the session's lock.
void LearnStates(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts);

/// Checks entries [begin, end) of `entries` and counts the words of their originals into `facts`, and
/// hands their texts to `consistency` (the bits of its checks are its to set). Another thread calls it
/// holding the session's lock.
void LearnFacts(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts,
                const CheckSettings& settings, ConsistencyFinder& consistency);

}  // namespace lexmeld::ui
