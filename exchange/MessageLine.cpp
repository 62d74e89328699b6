#include "exchange/MessageLine.h"

#include "messages/MessageKey.h"

namespace lexmeld {
namespace {

constexpr std::string_view kBraces = "{}";

/// The group that opens at the start of `rest`, up to its "}", when it holds no brace itself.
bool TakeGroup(std::string_view& rest, std::string_view& group) {
    if (rest.empty() || rest.front() != '{') {
        return false;
    }
    const std::size_t close = rest.find_first_of(kBraces, 1);
    if (close == std::string_view::npos || rest[close] != '}') {
        return false;
    }
    group = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    return true;
}

}  // namespace

bool IsKeyedLine(std::string_view line) {
    return IsMessageLine(line) && !ExtractKeyView(line).empty();
}

MessageLine SplitMessageLine(std::string_view line) {
    MessageLine parts;
    parts.rest = line;
    if (!IsKeyedLine(line)) {
        return parts;
    }
    parts.key = ExtractKeyView(line);
    // The key ends at the line's first "}" whichever way ExtractKey found it.
    parts.head = line.substr(0, line.find('}') + 1);
    parts.rest = line.substr(parts.head.size());

    if (line.front() != '{' || parts.key.find('{') != std::string_view::npos) {
        return parts;
    }
    std::string_view rest = parts.rest;
    std::string_view field;
    if (!TakeGroup(rest, field) || rest.empty() || rest.front() != '{') {
        return parts;
    }
    const std::size_t last = rest.rfind('}');
    if (last == std::string_view::npos) {
        return parts;
    }
    const std::string_view text = rest.substr(1, last - 1);
    if (text.find_first_of(kBraces) != std::string_view::npos) {
        return parts;
    }
    parts.usual = true;
    parts.field = field;
    parts.text = text;
    parts.trail = rest.substr(last + 1);
    return parts;
}

}  // namespace lexmeld
