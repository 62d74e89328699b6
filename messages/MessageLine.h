#pragma once

#include <string_view>

namespace lexmeld {

/// A line of a message file cut into its parts, as views into the line: the one parse of
/// `{KEY}{FIELD}{TEXT}` and what follows it.
///
/// It gives two readings that differ on braces inside the groups:
/// - the groups (`problem` empty): KEY and FIELD end at their first "}", TEXT runs from the third
///   group's "{" to the last "}" of the line, so that KEY, FIELD and TEXT may hold braces, and the
///   bytes after that last "}" are `trailing`. This is how the checks read a line: what is wrong with
///   its shape, if anything, and the TEXT a translation is compared by.
/// - `plain`: the groups, a key that is not empty, and not a brace inside KEY, FIELD or TEXT. Only such
///   a line can have its TEXT taken out and a new one put in its place with the line keeping its shape,
///   which is what the exchange with PO files and the translation session need; any other keyed line
///   they carry as a whole, all after its head.
struct MessageLine {
    /// The key as a lookup takes it (ExtractKeyView); empty for an empty line and a comment.
    std::string_view key;
    /// For a keyed line (see IsKeyedLine): up to and including the line's first "}", which closes the
    /// key whichever way the lookup found it; empty for any other line.
    std::string_view head;
    /// All after `head`: the whole line when it is not keyed.
    std::string_view rest;

    /// True when the line starts with a closed {KEY} group; `key` is the group's content then.
    bool keyGroup = false;
    /// CarriesKey(line).
    bool carriesKey = false;
    /// Empty when the line has the three groups; otherwise what is wrong with its shape, in words: a
    /// literal marked for translation, for TrText(problem.data()).
    std::string_view problem;
    /// FIELD, TEXT and the bytes after TEXT's "}", set when `problem` is empty (FIELD as far as the
    /// line gets to it).
    std::string_view field;
    std::string_view text;
    std::string_view trailing;

    /// True for the plain shape: the three groups, a key, and no brace inside a group.
    bool plain = false;
};

/// The parts of any line (an empty line or a comment is not keyed, and has the problem of a line
/// without groups).
MessageLine ParseMessageLine(std::string_view line);

/// True for a line that carries a key: a message line (neither empty nor a comment) whose key, as
/// ExtractKey takes it, is not empty.
bool IsKeyedLine(std::string_view line);

/// True for a message line whose key stands in braces: its first brace is a "{" that a "}" closes
/// (the key may be empty). A comment, a continuation line or stray text carries none, whatever a
/// lookup makes of it.
bool CarriesKey(std::string_view line);

/// The key of a line that carries one (see CarriesKey), as a lookup takes it; empty for any other line.
std::string_view KeyOf(std::string_view line);

}  // namespace lexmeld
