#pragma once

#include <string_view>

namespace lexmeld {

/// A keyed message line cut into its parts, as views into the line.
///
/// Every keyed line has a head (up to and including the "}" that closes its key) and a rest (all
/// after the head). A line of the usual shape {KEY}{FIELD}{TEXT} also has its FIELD, its TEXT (from
/// the third group's "{" to the line's last "}") and its trail (the bytes after that last "}");
/// the key, the field and the text hold no brace then.
struct MessageLine {
    std::string_view key;
    std::string_view head;
    std::string_view rest;
    /// True for the usual shape; field, text and trail are set only then.
    bool usual = false;
    std::string_view field;
    std::string_view text;
    std::string_view trail;
};

/// True for a line that carries a key: a message line (neither empty nor a comment) whose key, as
/// ExtractKey takes it, is not empty.
bool IsKeyedLine(std::string_view line);

/// The parts of a keyed line (see IsKeyedLine); for any other line, a MessageLine with an empty key
/// and head whose rest is the whole line.
MessageLine SplitMessageLine(std::string_view line);

}  // namespace lexmeld
