#include "ui/workspace/EntryFacts.h"

#include <algorithm>
#include <limits>

#include "common/CodePage.h"
#include "quality/Characters.h"
#include "ui/workspace/SessionEntries.h"

namespace lexmeld::ui {

EntryFacts::EntryFacts(std::vector<EntryState> states)
    : m_count(states.size()),
      m_states(std::move(states)),
      m_masks(std::make_unique<std::atomic<FindingMask>[]>(m_count)),
      m_words(std::make_unique<std::atomic<std::uint32_t>[]>(m_count)) {}

std::size_t CountWords(std::string_view text) {
    std::size_t words = 0;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = NextUtf8Character(text, at);
        at += length;
        const bool letter = IsAlnum(c);
        words += letter && !inWord ? 1 : 0;
        inWord = letter;
    }
    return words;
}

void LearnFacts(const SessionEntries& entries, std::size_t begin, std::size_t end, EntryFacts& facts) {
    for (std::size_t i = begin; i < end; ++i) {
        facts.setMask(i, MaskOf(CheckEntry(entries, i, entries.translation(i))));
        facts.setWords(i, static_cast<std::uint32_t>(std::min<std::size_t>(
                              CountWords(entries.original(i)), std::numeric_limits<std::uint32_t>::max())));
    }
}

}  // namespace lexmeld::ui
