/*
 * Fills the compact per-entry record that list filtering and counting read in place of the
 * session. LearnStates supplies states and LearnFacts the finding masks and word counts, so an
 * entry's state can be known before its checks have run.
 */
#include "ui/workspace/EntryFacts.h"

#include <algorithm>
#include <limits>

#include "common/CodePage.h"
#include "quality/Characters.h"
#include "ui/workspace/ConsistencyFinder.h"
#include "ui/workspace/SessionEntries.h"

namespace lexmeld::ui {

EntryFacts::EntryFacts(std::size_t count) : m_count(count), m_states(count), m_masks(count), m_words(count) {}

void EntryFacts::setWords(std::size_t index, std::size_t words) {
    // Clamping keeps an oversized count large: a bare cast would turn 65536 words into 0.
    const auto most = std::numeric_limits<std::uint16_t>::max();
    store(m_words, index, static_cast<std::uint16_t>(std::min<std::size_t>(words, most)));
}

std::size_t CountWords(std::string_view text) {
    std::size_t words = 0;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = NextUtf8Character(text, at);
        at += length;
        // A word is counted at its first letter or digit, so punctuation inside one splits it:
        // "re-open 2" gives 3.
        const bool letter = IsAlnum(c);
        words += letter && !inWord ? 1 : 0;
        inWord = letter;
    }
    return words;
}

void LearnStates(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts) {
    for (std::size_t i = begin; i < end; ++i) {
        facts.setState(i, entries.state(i));
    }
}

void LearnFacts(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts,
                const CheckSettings& settings, ConsistencyFinder& consistency) {
    for (std::size_t i = begin; i < end; ++i) {
        const std::string translation = entries.translation(i);
        const std::string original = entries.original(i);
        // The bits of inconsistent and reused are carried over, since CheckEntry does not find
        // them and setMask replaces the whole mask.
        const FindingMask among = facts.mask(i) & ConsistencyMask();
        facts.setMask(i, MaskOf(CheckEntry(entries, i, translation, settings)) | among);
        facts.setWords(i, CountWords(original));
        consistency.note(entries, i, original, translation);
    }
}

}  // namespace lexmeld::ui
