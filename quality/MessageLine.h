#pragma once

#include <string_view>

namespace lexmeld {

/// The parts of a message line `{KEY}{FIELD}{TEXT}`: KEY and FIELD end at their first "}", TEXT runs
/// from the third "{" to the last "}" of the line (so it may hold braces itself), and whatever
/// follows that last "}" is trailing.
struct LineParts {
    /// Empty when the line has the three groups; otherwise what is wrong with its shape, in words: a
    /// literal marked for translation, for TrText(problem.data()).
    std::string_view problem;
    /// True when the line starts with a closed {KEY} group, so that `key` is what it says.
    bool keyGroup = false;
    std::string_view key;
    std::string_view field;
    std::string_view text;
    std::string_view trailing;
};

/// The parts of a line that is neither empty nor a comment. Views into `line`.
LineParts ParseMessageLine(std::string_view line);

/// True for a message line whose key stands in braces: its first brace is a "{" that a "}" closes.
/// A comment, a continuation line or stray text carries none, whatever a lookup makes of it.
bool CarriesKey(std::string_view line);

/// The key of a line that carries one (as a lookup takes it); empty for any other line.
std::string_view KeyOf(std::string_view line);

}  // namespace lexmeld
