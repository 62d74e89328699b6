#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexmeld {

// Small pieces of text handling that the pair checks share, each with the meaning of the Python
// string operation of the same name (str.strip(), str.count(), ...), as the checks they mirror use them.

/// The text without blanks (IsSpace) at the start.
std::u32string_view StripStart(std::u32string_view text);
/// The text without blanks at the end.
std::u32string_view StripEnd(std::u32string_view text);
std::u32string_view Strip(std::u32string_view text);

/// The blanks the text starts with.
std::u32string_view LeadingSpace(std::u32string_view text);
/// The blanks the text ends with.
std::u32string_view TrailingSpace(std::u32string_view text);

/// How many times `needle` occurs in `text` without overlapping, counted from the left.
std::size_t CountOf(std::u32string_view text, std::u32string_view needle);

/// pofilter's punctuation list: ASCII punctuation, quotation marks, and the signs of other scripts it
/// knows.
std::u32string_view PunctuationMarks();
/// A character of PunctuationMarks(), looked up in a table.
bool IsPunctuation(char32_t c);

/// Calls `visit(std::u32string_view tag)` for each XML tag of the text, from the left: a "<", at least
/// one character other than ">", then ">".
template <typename Visit>
void ForEachTag(std::u32string_view text, Visit&& visit) {
    for (std::size_t open = text.find(U'<'); open != std::u32string_view::npos;) {
        const std::size_t close = text.find(U'>', open + 1);
        if (close == std::u32string_view::npos) {
            return;
        }
        if (close == open + 1) {
            open = text.find(U'<', open + 1);
            continue;
        }
        visit(text.substr(open, close + 1 - open));
        open = text.find(U'<', close + 1);
    }
}

/// The text without its XML tags (see ForEachTag).
std::u32string WithoutTags(std::u32string_view text);

}  // namespace lexmeld
