/*
 * Searches UTF-8 text by decoding it into whole characters, folded unless case matters, and
 * mapping the hits back to byte offsets. scan() does the work for find() and foundIn(), and
 * replace() builds on find().
 */
#include "ui/workspace/TextSearch.h"

#include "common/CodePage.h"
#include "quality/Characters.h"

namespace lexmeld::ui {

namespace {

/// The characters of a UTF-8 text, folded when asked, with the offset each starts at and the text's
/// size after the last.
struct Characters {
    std::u32string chars;
    std::vector<std::size_t> offsets;

    void read(std::string_view text, bool fold) {
        chars.clear();
        offsets.clear();
        for (std::size_t at = 0; at < text.size();) {
            const auto [c, length] = NextUtf8Character(text, at);
            chars.push_back(fold ? ToLower(c) : c);
            offsets.push_back(at);
            at += length;
        }
        // The extra offset gives a match at the very end its length: "aя" has offsets 0, 1 and 3,
        // so "я" starts at 1 and takes 3 - 1 = 2 bytes.
        offsets.push_back(text.size());
    }
};

}  // namespace

TextSearch::TextSearch(std::string_view needle, SearchOptions options) : m_options(options) {
    for (std::size_t at = 0; at < needle.size();) {
        const auto [c, length] = NextUtf8Character(needle, at);
        m_needle.push_back(options.matchCase ? c : ToLower(c));
        at += length;
    }
}

void TextSearch::scan(std::string_view text, bool firstOnly, std::vector<TextMatch>& matches) const {
    // An empty needle would match without moving on and never end the loop below. A character
    // takes at least one byte, so a text with fewer bytes than the needle has characters cannot
    // hold it.
    if (m_needle.empty() || text.size() < m_needle.size()) {
        return;
    }
    // The texts are read by threads of their own (a search runs beside the window), each with its copy.
    thread_local Characters characters;
    characters.read(text, !m_options.matchCase);
    const std::u32string_view chars = characters.chars;
    const std::vector<std::size_t>& offsets = characters.offsets;
    for (std::size_t from = 0;;) {
        const std::size_t at = chars.find(m_needle, from);
        if (at == std::u32string_view::npos) {
            return;
        }
        const std::size_t end = at + m_needle.size();
        if (m_options.wholeWords &&
            ((at > 0 && IsWord(chars[at - 1])) || (end < chars.size() && IsWord(chars[end])))) {
            // Moves on by one character, as a good match may overlap the rejected one: in "xa a a"
            // the needle "a a" fails at 1 but fits at 3.
            from = at + 1;
            continue;
        }
        matches.push_back({offsets[at], offsets[end] - offsets[at]});
        if (firstOnly) {
            return;
        }
        from = end;
    }
}

std::vector<TextMatch> TextSearch::find(std::string_view text) const {
    std::vector<TextMatch> matches;
    scan(text, false, matches);
    return matches;
}

bool TextSearch::foundIn(std::string_view text) const {
    std::vector<TextMatch> matches;
    scan(text, true, matches);
    return !matches.empty();
}

std::string TextSearch::replace(std::string_view text, std::string_view replacement) const {
    const std::vector<TextMatch> matches = find(text);
    std::string result;
    std::size_t from = 0;
    for (const TextMatch& match : matches) {
        // Copies from the text as given, not the folded characters, so the rest keeps its case.
        result.append(text.substr(from, match.offset - from)).append(replacement);
        from = match.offset + match.length;
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace lexmeld::ui
