/*
 * Splits a line into its brace groups from left to right and stops at the first flaw, leaving the
 * parts read so far in place beside the problem. The key helpers ask for less: a line may carry a
 * key and still have a flaw in a later group.
 */
#include "quality/MessageLine.h"

#include "messages/MessageKey.h"
#include "common/Text.h"

namespace lexmeld {

LineParts ParseMessageLine(std::string_view line) {
    LineParts parts;
    if (line.empty() || line.front() != '{') {
        parts.problem = line.find('{') == std::string_view::npos
                            ? TrNoop("stray text: no {KEY}{FIELD}{TEXT} groups")
                            : TrNoop("text before the {KEY} group");
        return parts;
    }
    const std::size_t keyEnd = line.find('}', 1);
    if (keyEnd == std::string_view::npos) {
        parts.problem = TrNoop("the {KEY} group is never closed");
        return parts;
    }
    parts.keyGroup = true;
    parts.key = line.substr(1, keyEnd - 1);

    const std::size_t fieldStart = keyEnd + 1;
    // The end is tested before `line[fieldStart]` is read: for "{A}" that index is 3, one past the
    // last character.
    if (fieldStart == line.size()) {
        parts.problem = TrNoop("the {FIELD} and {TEXT} groups are missing");
        return parts;
    }
    if (line[fieldStart] != '{') {
        parts.problem = TrNoop("text between the {KEY} and {FIELD} groups");
        return parts;
    }
    const std::size_t fieldEnd = line.find('}', fieldStart + 1);
    if (fieldEnd == std::string_view::npos) {
        parts.problem = TrNoop("the {FIELD} group is never closed");
        return parts;
    }
    parts.field = line.substr(fieldStart + 1, fieldEnd - fieldStart - 1);

    const std::size_t textStart = fieldEnd + 1;
    if (textStart == line.size()) {
        parts.problem = TrNoop("the {TEXT} group is missing");
        return parts;
    }
    if (line[textStart] != '{') {
        parts.problem = TrNoop("text between the {FIELD} and {TEXT} groups");
        return parts;
    }
    const std::size_t textEnd = line.rfind('}');
    // The "}" that ends FIELD is always there for rfind to find, so a position before `textStart`
    // means that nothing closes the third "{".
    if (textEnd <= textStart) {
        parts.problem = TrNoop("the {TEXT} group is never closed");
        return parts;
    }
    parts.text = line.substr(textStart + 1, textEnd - textStart - 1);
    parts.trailing = line.substr(textEnd + 1);
    return parts;
}

bool CarriesKey(std::string_view line) {
    if (!IsMessageLine(line)) {
        return false;
    }
    // Text may stand before the brace here, which ParseMessageLine reports as a problem.
    const std::size_t open = line.find_first_of("{}");
    return open != std::string_view::npos && line[open] == '{' &&
           line.find('}', open) != std::string_view::npos;
}

std::string_view KeyOf(std::string_view line) {
    return CarriesKey(line) ? ExtractKeyView(line) : std::string_view();
}

}  // namespace lexmeld
