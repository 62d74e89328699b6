#include "messages/LineBreakRule.h"

namespace lexmeld {

std::size_t NextJoinedLine(std::string_view bytes, std::size_t from) {
    for (std::size_t cr = bytes.find('\r', from); cr != std::string_view::npos; cr = bytes.find('\r', from)) {
        from = cr + 1;
        int firstOut = -1;
        LineBreakRule(
            [&bytes, &from] {
                return from < bytes.size() ? static_cast<int>(static_cast<unsigned char>(bytes[from++])) : -1;
            },
            [&firstOut](std::uint8_t byte) {
                if (firstOut < 0) {
                    firstOut = byte;
                }
            },
            [](std::uint8_t byte) { return byte; });
        // A break the pass keeps writes its CR first; a dropped one writes only the blank.
        if (firstOut == kLineBreakBlank) {
            return from - 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace lexmeld
