#include "messages/MessageKey.h"

#include <cstring>

namespace lexmeld {

std::string_view ExtractKeyView(std::string_view line) {
    // With 1-based positions p and q of the first "{" and "}" (0 when missing), the key is the
    // q - p - 1 characters after p. One scan finds whichever brace comes first; the rest follows.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* at = begin;
    while (at != end && *at != '{' && *at != '}') {
        ++at;
    }
    if (at == end) {
        return {};
    }
    const auto rest = static_cast<std::size_t>(end - (at + 1));
    if (*at == '{') {
        const auto* close = static_cast<const char*>(std::memchr(at + 1, '}', rest));
        return close == nullptr ? std::string_view()
                                : std::string_view(at + 1, static_cast<std::size_t>(close - at - 1));
    }
    // "}" comes first: the key runs from the start of the line, unless a "{" follows (then p > q).
    return std::memchr(at + 1, '{', rest) != nullptr
               ? std::string_view()
               : std::string_view(begin, static_cast<std::size_t>(at - begin));
}

std::string ExtractKey(std::string_view line) {
    return std::string(ExtractKeyView(line));
}

bool IsMessageLine(std::string_view line) {
    return !line.empty() && line.front() != '#';
}

std::string FindLineByKey(const LineBuffer& second, std::string_view key) {
    std::string_view found;
    for (std::size_t i = 0; i < second.count(); ++i) {
        const std::string_view line = second.line(i);
        if (IsMessageLine(line) && ExtractKeyView(line) == key) {
            found = line;
        }
    }
    return std::string(found);
}

}  // namespace lexmeld
