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

/// A character of pofilter's punctuation list (ASCII punctuation, quotation marks, and the signs
/// of other scripts it knows).
bool IsPunctuation(char32_t c);

/// The text without XML tags (a "<", at least one character other than ">", then ">").
std::u32string WithoutTags(std::u32string_view text);

}  // namespace lexmeld
