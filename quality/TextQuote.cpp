/*
 * Turns a piece of text into a double-quoted UTF-8 excerpt, cutting it by input characters before
 * any escaping, so the result can be longer than the limit.
 */
#include "quality/TextQuote.h"

#include <array>

#include "common/CodePage.h"

namespace lexmeld {

std::string QuoteText(std::u32string_view text, std::size_t limit) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string quoted = "\"";
    const bool cut = text.size() > limit;
    for (const char32_t c : cut ? text.substr(0, limit) : text) {
        // These ranges all lie below 0x100, so two hex digits suffice: U+0085 becomes \x85.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            quoted += "\\x";
            quoted += kHex[(c >> 4) & 0xF];
            quoted += kHex[c & 0xF];
        } else {
            AppendUtf8(quoted, c);
        }
    }
    quoted += cut ? "...\"" : "\"";
    return quoted;
}

}  // namespace lexmeld
