/*
 * Finds translations that other entries already give to the same or nearly the same original text.
 * The index is two lists of hash and entry number, sorted once when it is built. A lookup hashes
 * the entry's original, walks the run of equal hashes and reads each candidate's original again to
 * rule out collisions. Translations come through a callback at lookup time, so edits need no
 * rebuild.
 */
#include "translate/Suggestions.h"

#include <algorithm>
#include <functional>

#include "common/CodePage.h"

namespace lexmeld {
namespace {

std::uint64_t HashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

char32_t Lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
        return c + 0x20;
    }
    // This range, which holds Ё, lies 0x50 below its lower case and not 0x20: U+0401 becomes
    // U+0451.
    if (c >= U'Ѐ' && c <= U'Џ') {
        return c + 0x50;
    }
    return c;
}

bool Blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0';
}

bool Trimmed(char32_t c) {
    return Blank(c) || std::u32string_view(U".,!?:;…").find(c) != std::u32string_view::npos;
}

}  // namespace

std::string NearForm(std::string_view text) {
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = NextUtf8Character(text, at);
        at += length;
        // Skips leading blanks and keeps one space for a run; the comparison with U' ' suffices
        // because tabs and no-break spaces are stored as spaces.
        if (Blank(c) && (characters.empty() || characters.back() == U' ')) {
            continue;
        }
        characters.push_back(Blank(c) ? U' ' : Lower(c));
    }
    // "  Hello,  World! " is "hello, world! " by now and ends as "hello, world"; punctuation
    // inside the text stays. A text of punctuation alone gives an empty form.
    while (!characters.empty() && Trimmed(characters.back())) {
        characters.pop_back();
    }
    const auto first = std::find_if_not(characters.begin(), characters.end(), Trimmed);
    std::string form;
    for (auto c = first; c != characters.end(); ++c) {
        AppendUtf8(form, *c);
    }
    return form;
}

SuggestionIndex::SuggestionIndex(const AlignedPair& pair) {
    m_exact.reserve(pair.originalCount());
    m_near.reserve(pair.originalCount());
    for (std::size_t i = 0; i < pair.originalCount(); ++i) {
        const std::string original = pair.original(i);
        if (!original.empty()) {
            m_exact.emplace_back(HashOf(original), static_cast<std::uint32_t>(i));
            m_near.emplace_back(HashOf(NearForm(original)), static_cast<std::uint32_t>(i));
        }
    }
    std::sort(m_exact.begin(), m_exact.end());
    std::sort(m_near.begin(), m_near.end());
}

std::vector<Suggestion> SuggestionIndex::forEntry(
    const AlignedPair& pair, std::size_t index,
    const std::function<std::string(std::size_t)>& translationOf) const {
    std::vector<Suggestion> suggestions;
    if (pair.originalLine(index) == kNoLine) {
        return suggestions;
    }
    const std::string original = pair.original(index);
    if (original.empty()) {
        return suggestions;
    }
    const std::string own = translationOf(index);
    const auto add = [&](const std::vector<Slot>& slots, const std::string& form, bool exact,
                         const std::function<std::string(const std::string&)>& formOf) {
        const std::uint64_t hash = HashOf(form);
        // Entry 0 is the smallest second field, so this finds the first slot of the hash, and the
        // run that follows is in entry order.
        const auto first = std::lower_bound(slots.begin(), slots.end(), Slot{hash, 0});
        for (auto slot = first; slot != slots.end() && slot->first == hash; ++slot) {
            const std::size_t other = slot->second;
            // Equal hashes do not prove equal texts, so the form itself is compared.
            if (other == index || formOf(pair.original(other)) != form) {
                continue;
            }
            std::string text = translationOf(other);
            if (text.empty() || text == own ||
                std::any_of(suggestions.begin(), suggestions.end(),
                            [&text](const Suggestion& s) { return s.text == text; })) {
                continue;
            }
            suggestions.push_back({std::move(text), exact});
        }
    };
    // Exact matches go first: the near pass meets the same entries again, and the check for a text
    // already listed keeps them marked exact.
    add(m_exact, original, true, [](const std::string& text) { return text; });
    add(m_near, NearForm(original), false, [](const std::string& text) { return NearForm(text); });
    return suggestions;
}

}  // namespace lexmeld
