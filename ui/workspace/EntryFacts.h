#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "translate/Entry.h"
#include "ui/workspace/EntryChecks.h"

namespace lexmeld::ui {

class SessionEntries;

/// What the window knows of each entry, so that it can filter, count and look through every entry at
/// once without asking the session: its state, the findings of its checks as a mask and the number of
/// words of its original. A pass on another thread fills the masks and the words in while the window
/// reads them; an entry not reached yet reads as having no findings and no words. The states are the
/// window's to keep in step with the session, on its own thread.
class EntryFacts {
public:
    /// Facts of entries in `states`, with no findings and no words yet.
    explicit EntryFacts(std::vector<EntryState> states);

    std::size_t count() const { return m_count; }
    EntryState state(std::size_t index) const { return m_states[index]; }
    void setState(std::size_t index, EntryState state) { m_states[index] = state; }
    FindingMask mask(std::size_t index) const { return m_masks[index].load(std::memory_order_relaxed); }
    void setMask(std::size_t index, FindingMask mask) { m_masks[index].store(mask, std::memory_order_relaxed); }
    std::uint32_t words(std::size_t index) const { return m_words[index].load(std::memory_order_relaxed); }
    void setWords(std::size_t index, std::uint32_t words) {
        m_words[index].store(words, std::memory_order_relaxed);
    }

private:
    std::size_t m_count;
    std::vector<EntryState> m_states;
    std::unique_ptr<std::atomic<FindingMask>[]> m_masks;
    std::unique_ptr<std::atomic<std::uint32_t>[]> m_words;
};

/// The words of a UTF-8 text: runs of letters and digits, Cyrillic included.
std::size_t CountWords(std::string_view text);

/// Checks entries [begin, end) of `entries` and counts the words of their originals into `facts`.
/// Another thread calls it holding the session's lock.
void LearnFacts(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts);

}  // namespace lexmeld::ui
