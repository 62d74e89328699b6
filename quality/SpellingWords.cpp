#include "quality/SpellingWords.h"

#include <algorithm>

#include "quality/Characters.h"
#include "quality/PrintfCheck.h"
#include "quality/XmlTagsCheck.h"

namespace lexmeld {
namespace {

/// A letter of a script a translation is written in: IsAlpha, and the Latin letters with marks of
/// Latin-1 and Latin Extended-A and B that a typed text may hold.
bool IsLetter(char32_t c) {
    return IsAlpha(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool IsCyrillic(char32_t c) {
    return c >= 0x0400 && c <= 0x052F;
}

bool IsApostrophe(char32_t c) {
    return c == U'\'' || c == U'\u2019';
}

bool IsHex(char32_t c) {
    return IsDecimal(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

/// Marks the characters of placeholders, tags and escapes, which hold no words.
std::vector<bool> Hidden(std::u32string_view text) {
    std::vector<bool> hidden(text.size(), false);
    auto hide = [&hidden, &text](std::u32string_view part) {
        const auto from = static_cast<std::size_t>(part.data() - text.data());
        std::fill_n(hidden.begin() + static_cast<std::ptrdiff_t>(from), part.size(), true);
    };
    for (const PrintfVariable& variable : FindPrintfVariables(text)) {
        hide(variable.text);
    }
    for (const std::u32string_view tag : FindTags(text)) {
        hide(tag);
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != U'\\' || at + 1 == text.size()) {
            continue;
        }
        std::size_t end = at + 2;
        if (text[at + 1] == U'x' || text[at + 1] == U'u' || text[at + 1] == U'U') {
            while (end < text.size() && IsHex(text[end])) {
                ++end;
            }
        }
        hide(text.substr(at, end - at));
        at = end - 1;
    }
    return hidden;
}

}  // namespace

std::vector<WordSpan> SpellingWords(std::u32string_view text, Script script) {
    std::vector<WordSpan> words;
    const std::vector<bool> hidden = Hidden(text);
    auto inWord = [&](std::size_t at) { return !hidden[at] && (IsLetter(text[at]) || IsWord(text[at])); };
    for (std::size_t at = 0; at < text.size();) {
        if (!inWord(at)) {
            ++at;
            continue;
        }
        // A run of word characters, joined across an apostrophe or a hyphen between two of them.
        std::size_t end = at;
        for (;;) {
            while (end < text.size() && inWord(end)) {
                ++end;
            }
            if (end + 1 < text.size() && !hidden[end] && (IsApostrophe(text[end]) || text[end] == U'-') &&
                inWord(end + 1)) {
                end += 1;
                continue;
            }
            break;
        }
        const std::u32string_view word = text.substr(at, end - at);
        const bool plain = std::none_of(word.begin(), word.end(), [](char32_t c) { return IsDigit(c) || c == U'_'; });
        const bool ofScript = std::any_of(word.begin(), word.end(), [script](char32_t c) {
            return IsLetter(c) && IsCyrillic(c) == (script == Script::Cyrillic);
        });
        const auto letters = std::count_if(word.begin(), word.end(), IsLetter);
        // "сигнала(ов)", "file(s)": an ending in brackets straight after its word is no word of its own.
        const bool ending = at >= 2 && text[at - 1] == U'(' && IsLetter(text[at - 2]) && end < text.size() &&
                            text[end] == U')';
        if (plain && ofScript && letters >= 2 && !ending) {
            words.push_back({at, end - at});
        }
        at = end;
    }
    return words;
}

}  // namespace lexmeld
