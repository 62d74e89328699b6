#pragma once

#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld {

// Character classes of the characters the three code pages hold (ASCII, Cyrillic letters, a few
// Latin-1 signs, pseudo-graphics), with the meaning Python's str methods give them, so that checks
// of text read the same way the translation tools built on Python read it. Characters outside that
// repertoire are neither letters, digits nor blanks here.

/// Blank as str.isspace(): tab, LF, VT, FF, CR, the four separators 0x1C to 0x1F, space, no-break space.
constexpr bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0xA0;
}

constexpr bool IsUpper(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= 0x0400 && c <= 0x042F) || c == 0x0490;
}

/// Includes the micro sign, the one small letter whose capital no code page holds.
constexpr bool IsLower(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= 0x0430 && c <= 0x045F) || c == 0x0491 || c == 0xB5;
}

constexpr bool IsAlpha(char32_t c) {
    return IsUpper(c) || IsLower(c);
}

/// A decimal digit, as str.isdecimal() and the \d of a regular expression: 0 to 9 only.
constexpr bool IsDecimal(char32_t c) {
    return c >= U'0' && c <= U'9';
}

/// str.isdigit() and str.isnumeric(): the decimal digits and the superscript two of KOI8-R.
constexpr bool IsDigit(char32_t c) {
    return IsDecimal(c) || c == 0xB2;
}

constexpr bool IsAlnum(char32_t c) {
    return IsAlpha(c) || IsDigit(c);
}

/// A word character, as \w of a regular expression.
constexpr bool IsWord(char32_t c) {
    return IsAlnum(c) || c == U'_';
}

/// str.lower() of one character.
constexpr char32_t ToLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0x0410 && c <= 0x042F)) {
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return c + 0x50;
    }
    return c == 0x0490 ? 0x0491 : c;
}

/// str.upper() of one character (the micro sign becomes the Greek capital mu).
constexpr char32_t ToUpper(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0x0430 && c <= 0x044F)) {
        return c - 0x20;
    }
    if (c >= 0x0450 && c <= 0x045F) {
        return c - 0x50;
    }
    if (c == 0xB5) {
        return 0x039C;
    }
    return c == 0x0491 ? 0x0490 : c;
}

/// The characters of 8-bit text in a code page, one for each byte.
std::u32string DecodeText(CodePage codePage, std::string_view bytes);
/// Appends the characters of 8-bit text to `out`.
void AppendDecoded(std::u32string& out, CodePage codePage, std::string_view bytes);

/// UTF-8 of a run of characters, for messages.
std::string ToUtf8(std::u32string_view text);
/// The characters of UTF-8 text; a byte that starts no valid sequence is U+FFFD.
std::u32string FromUtf8(std::string_view utf8);
/// Whether UTF-8 text holds nothing but blanks (or nothing at all).
bool IsBlankUtf8(std::string_view utf8);

}  // namespace lexmeld
