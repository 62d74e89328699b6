/*
 * Splits a message line into its key, the part up to the key's brace, the rest and the
 * {KEY}{FIELD}{TEXT} groups, and tells whether a line has a key. ParseMessageLine takes the key by
 * the looser rule of ExtractKeyView, then ReadGroups checks the strict layout, so a line can have
 * both a key and a problem. CarriesKey and KeyOf demand an opening brace first, which IsKeyedLine
 * does not.
 */
#include "messages/MessageLine.h"

#include "common/Text.h"
#include "messages/MessageKey.h"

namespace lexmeld {
namespace {

constexpr std::string_view kBraces = "{}";

/// Reads the three groups into `parts`, or says in `parts.problem` why they are not there.
void ReadGroups(std::string_view line, MessageLine& parts) {
    // Nothing is set but the problem here; later returns keep the groups read so far.
    if (line.empty() || line.front() != '{') {
        parts.problem = line.find('{') == std::string_view::npos
                            ? TrNoop("stray text: no {KEY}{FIELD}{TEXT} groups")
                            : TrNoop("text before the {KEY} group");
        return;
    }
    const std::size_t keyEnd = line.find('}', 1);
    if (keyEnd == std::string_view::npos) {
        parts.problem = TrNoop("the {KEY} group is never closed");
        return;
    }
    parts.keyGroup = true;

    const std::size_t fieldStart = keyEnd + 1;
    if (fieldStart == line.size()) {
        parts.problem = TrNoop("the {FIELD} and {TEXT} groups are missing");
        return;
    }
    if (line[fieldStart] != '{') {
        parts.problem = TrNoop("text between the {KEY} and {FIELD} groups");
        return;
    }
    const std::size_t fieldEnd = line.find('}', fieldStart + 1);
    if (fieldEnd == std::string_view::npos) {
        parts.problem = TrNoop("the {FIELD} group is never closed");
        return;
    }
    parts.field = line.substr(fieldStart + 1, fieldEnd - fieldStart - 1);

    const std::size_t textStart = fieldEnd + 1;
    if (textStart == line.size()) {
        parts.problem = TrNoop("the {TEXT} group is missing");
        return;
    }
    if (line[textStart] != '{') {
        parts.problem = TrNoop("text between the {FIELD} and {TEXT} groups");
        return;
    }
    // The last brace closes the text, so the text may hold braces itself: {A}{}{x {y} z}w gives
    // text "x {y} z" and trailing "w".
    const std::size_t textEnd = line.rfind('}');
    // An unclosed text group makes rfind land on the field's closing brace, just before textStart.
    if (textEnd <= textStart) {
        parts.problem = TrNoop("the {TEXT} group is never closed");
        return;
    }
    parts.text = line.substr(textStart + 1, textEnd - textStart - 1);
    parts.trailing = line.substr(textEnd + 1);
}

}  // namespace

MessageLine ParseMessageLine(std::string_view line) {
    MessageLine parts;
    parts.rest = line;
    if (IsMessageLine(line)) {
        parts.key = ExtractKeyView(line);
    }
    if (!parts.key.empty()) {
        // A key that is not empty implies a closing brace, so find succeeds. For ab}cd the key is
        // "ab", the head "ab}" and the rest "cd".
        parts.head = line.substr(0, line.find('}') + 1);
        parts.rest = line.substr(parts.head.size());
    }
    ReadGroups(line, parts);
    // A line that starts with its {KEY} group carries its key; only another needs a look of its own.
    parts.carriesKey = parts.keyGroup || CarriesKey(line);
    // Key and field end at the first closing brace and so cannot contain one; only the text is
    // checked for it. Trailing text does not stop a line from being plain.
    parts.plain =
        parts.problem.empty() && !parts.key.empty() && parts.key.find('{') == std::string_view::npos &&
        parts.field.find('{') == std::string_view::npos && parts.text.find('{') == std::string_view::npos &&
        parts.text.find('}') == std::string_view::npos;
    return parts;
}

bool IsKeyedLine(std::string_view line) {
    return IsMessageLine(line) && !ExtractKeyView(line).empty();
}

// True for {}, whose key is empty, and false for ab}cd, where the closing brace comes first;
// IsKeyedLine answers the other way for both.
bool CarriesKey(std::string_view line) {
    if (!IsMessageLine(line)) {
        return false;
    }
    const std::size_t open = line.find_first_of(kBraces);
    return open != std::string_view::npos && line[open] == '{' &&
           line.find('}', open) != std::string_view::npos;
}

std::string_view KeyOf(std::string_view line) {
    return CarriesKey(line) ? ExtractKeyView(line) : std::string_view();
}

}  // namespace lexmeld
