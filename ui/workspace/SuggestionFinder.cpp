/*
 * Finds translations of equal or similar originals by comparing 16-bit hashes first and texts
 * second. index() fills two arrays, one for the originals and one for their near forms, and find()
 * walks both, reading an entry's texts only where the hash agrees.
 */
#include "ui/workspace/SuggestionFinder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "ui/workspace/SessionEntries.h"

namespace lexmeld::ui {

// 0 stands for an entry without an original text, which has no suggestions and gives none.
std::uint16_t ShortTextHash(std::string_view text) {
    // Keeps the top 16 bits of a 64-bit hash. With 65535 values left, unequal texts do share one,
    // so equal hashes never prove a match.
    const auto hash = static_cast<std::uint16_t>(std::hash<std::string_view>{}(text) >> 48);
    return hash == 0 ? 1 : hash;
}

SuggestionFinder::SuggestionFinder(std::size_t count) : m_exact(count), m_near(count) {}

void SuggestionFinder::index(const SessionEntries& entries, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const std::string original = entries.original(i);
        if (!entries.hasOriginal(i) || original.empty()) {
            m_exact[i] = m_near[i] = 0;
            continue;
        }
        m_exact[i] = ShortTextHash(original);
        m_near[i] = ShortTextHash(NearForm(original));
    }
}

std::vector<Suggestion> SuggestionFinder::find(const SessionEntries& entries, std::size_t index) const {
    std::vector<Suggestion> suggestions;
    if (index >= m_exact.size() || m_exact[index] == 0) {
        return suggestions;
    }
    const std::string original = entries.original(index);
    const std::string translation = entries.translation(index);
    const std::string nearForm = NearForm(original);
    const auto add = [&](const ZeroedArray<std::uint16_t>& hashes, bool exact) {
        // Not 0 here, since index() sets both hashes or neither, so entries without an original
        // are passed over.
        const std::uint16_t wanted = hashes[index];
        for (std::size_t other = 0; other < hashes.size() && suggestions.size() < kMost; ++other) {
            if (hashes[other] != wanted || other == index) {
                continue;
            }
            const std::string otherOriginal = entries.original(other);
            if (exact ? otherOriginal != original : NearForm(otherOriginal) != nearForm) {
                continue;
            }
            std::string text = entries.translation(other);
            // The near pass meets the exact matches again, as equal originals have equal near
            // forms; this check drops them, so they stay marked exact.
            if (text.empty() || text == translation ||
                std::any_of(suggestions.begin(), suggestions.end(),
                            [&text](const Suggestion& s) { return s.text == text; })) {
                continue;
            }
            suggestions.push_back({std::move(text), exact});
        }
    };
    // Both passes share the limit: seven exact matches leave room for two near ones.
    add(m_exact, true);
    add(m_near, false);
    return suggestions;
}

}  // namespace lexmeld::ui
