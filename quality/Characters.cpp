/*
 * Turns code page bytes and UTF-8 into 32-bit characters and back. Code page text is looked up in
 * a table, one character a byte, while the UTF-8 loops step by the length NextUtf8Character
 * returns.
 */
#include "quality/Characters.h"

#include <algorithm>
#include <array>

namespace lexmeld {

std::u32string DecodeText(CodePage codePage, std::string_view bytes) {
    std::u32string text;
    AppendDecoded(text, codePage, bytes);
    return text;
}

void AppendDecoded(std::u32string& out, CodePage codePage, std::string_view bytes) {
    // Every byte of each code page decoded once, so that a text is decoded by looking its bytes up.
    using Characters = std::array<char32_t, 256>;
    static const std::array<Characters, kCodePages.size()> decoded = [] {
        std::array<Characters, kCodePages.size()> tables{};
        for (std::size_t page = 0; page < kCodePages.size(); ++page) {
            for (std::size_t byte = 0; byte < 256; ++byte) {
                tables[page][byte] = Decode(kCodePages[page], static_cast<std::uint8_t>(byte));
            }
        }
        return tables;
    }();
    // The index is the place in kCodePages, not the enum's value, so `codePage` must be listed
    // there: a failed search would index past the last table.
    const Characters& table = decoded[static_cast<std::size_t>(
        std::find(kCodePages.begin(), kCodePages.end(), codePage) - kCodePages.begin())];
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, byte 0xC0 is -64; the cast makes it 192 before it is used as an
        // index.
        out[start + i] = table[static_cast<std::uint8_t>(bytes[i])];
    }
}

std::string ToUtf8(std::u32string_view text) {
    std::string utf8;
    // Only a first guess: Cyrillic letters take two bytes each, pseudo-graphics three, and the
    // string grows when needed.
    utf8.reserve(text.size() * 2);
    for (const char32_t c : text) {
        AppendUtf8(utf8, c);
    }
    return utf8;
}

std::u32string FromUtf8(std::string_view utf8) {
    std::u32string text;
    // A character takes at least one byte, so this is always enough.
    text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, length] = NextUtf8Character(utf8, at);
        text += c;
        at += length;
    }
    return text;
}

bool IsBlankUtf8(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, length] = NextUtf8Character(utf8, at);
        // Tests whole characters, so a no-break space, C2 A0 in UTF-8, counts as one blank.
        if (!IsSpace(c)) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace lexmeld
