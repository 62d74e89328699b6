#include "translate/Suggestions.h"

#include <algorithm>

#include "common/CodePage.h"

namespace lexmeld {
namespace {

bool Usable(const Entry& entry) {
    return entry.originalLine != Entry::npos && !entry.original.empty() && !entry.translation.empty();
}

char32_t Lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
        return c + 0x20;
    }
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
        if (Blank(c) && (characters.empty() || characters.back() == U' ')) {
            continue;
        }
        characters.push_back(Blank(c) ? U' ' : Lower(c));
    }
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

SuggestionIndex::SuggestionIndex(const std::vector<Entry>& entries) : m_entries(entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (Usable(entries[i])) {
            m_exact[entries[i].original].push_back(i);
            m_near[NearForm(entries[i].original)].push_back(i);
        }
    }
}

std::vector<Suggestion> SuggestionIndex::forEntry(std::size_t index) const {
    const Entry& entry = m_entries.at(index);
    std::vector<Suggestion> suggestions;
    if (entry.originalLine == Entry::npos || entry.original.empty()) {
        return suggestions;
    }
    const auto add = [&](const auto& map, const std::string& form, bool exact) {
        const auto found = map.find(form);
        if (found == map.end()) {
            return;
        }
        for (const std::size_t other : found->second) {
            const std::string& text = m_entries[other].translation;
            if (other == index || text == entry.translation ||
                std::any_of(suggestions.begin(), suggestions.end(),
                            [&text](const Suggestion& s) { return s.text == text; })) {
                continue;
            }
            suggestions.push_back({text, exact});
        }
    };
    add(m_exact, entry.original, true);
    add(m_near, NearForm(entry.original), false);
    return suggestions;
}

}  // namespace lexmeld
