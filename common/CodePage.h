#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexmeld {

/// The three 8-bit Cyrillic code pages message files are written in.
enum class CodePage : std::uint8_t { Dos866, Win1251, Koi8R };

inline constexpr std::array<CodePage, 3> kCodePages = {CodePage::Dos866, CodePage::Win1251, CodePage::Koi8R};

/// "dos866", "win1251" or "koi8r": the name used everywhere a code page is written down.
std::string_view CanonicalName(CodePage codePage);
/// "DOS866", "WIN1251" or "KOI8-R": the window's caption.
std::string_view Caption(CodePage codePage);
/// "IBM866", "windows-1251" or "KOI8-R": the name other programs (iconv, gettext) know it by.
std::string_view IanaName(CodePage codePage);
/// The other names a user may type for it (cp866, ibm866, cp1251, windows-1251, koi8-r, ...).
std::span<const std::string_view> Aliases(CodePage codePage);
/// The code page a canonical name, an alias, a caption or an IANA name stands for, in any letter
/// case; nullopt for any other text.
std::optional<CodePage> CodePageNamed(std::string_view name);

/// The 66 Russian letters, in this order: А to Я, а to я, Ё, ё.
inline constexpr std::size_t kRussianLetters = 66;
using LetterBytes = std::array<std::uint8_t, kRussianLetters>;

/// A Russian letter: its place in the alphabet (а = 0 ... я = 31, ё = 32) and its case.
struct Letter {
    std::uint8_t index = 0;
    bool upper = false;
};

namespace codepage_detail {

// The character of each byte from 0x80 up. Windows-1251 leaves 0x98 unassigned; it stands for
// U+0098 there, as the WHATWG Encoding Standard maps it, so that every byte decodes and encodes back.
inline constexpr std::array<char16_t, 128> kDos866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

inline constexpr std::array<char16_t, 128> kWin1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

inline constexpr std::array<char16_t, 128> kKoi8RHigh = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,  // 80
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,  // 88
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,  // 90
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,  // 98
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,  // A0
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,  // A8
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,  // B0
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,  // B8
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,  // C0
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,  // C8
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,  // D0
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,  // D8
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,  // E0
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,  // E8
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,  // F0
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,  // F8
};

constexpr const std::array<char16_t, 128>& HighCharacters(CodePage codePage) {
    switch (codePage) {
        case CodePage::Dos866:
            return kDos866High;
        case CodePage::Win1251:
            return kWin1251High;
        case CodePage::Koi8R:
            break;
    }
    return kKoi8RHigh;
}

}  // namespace codepage_detail

/// The character a byte stands for in a code page; bytes below 0x80 are ASCII.
constexpr char32_t Decode(CodePage codePage, std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{codepage_detail::HighCharacters(codePage)[byte - 0x80u]};
}

/// False only for a byte the code page leaves unassigned (Windows-1251 0x98, which Decode still maps
/// to U+0098 so that it survives a round trip).
constexpr bool IsAssigned(CodePage codePage, std::uint8_t byte) {
    return !(codePage == CodePage::Win1251 && byte == 0x98);
}

/// The place in the alphabet and the case of a Russian letter (Ё and ё included); nullopt otherwise.
constexpr std::optional<Letter> RussianLetter(char32_t c) {
    if (c >= U'А' && c <= U'Я') {
        return Letter{static_cast<std::uint8_t>(c - U'А'), true};
    }
    if (c >= U'а' && c <= U'я') {
        return Letter{static_cast<std::uint8_t>(c - U'а'), false};
    }
    if (c == U'Ё' || c == U'ё') {
        return Letter{32, c == U'Ё'};
    }
    return std::nullopt;
}

/// The letter a byte stands for in a code page, or nullopt for any other byte.
constexpr std::optional<Letter> LetterAt(CodePage codePage, std::uint8_t byte) {
    return RussianLetter(Decode(codePage, byte));
}

/// The byte of each of the 66 Russian letters in a code page, in the order А to Я, а to я, Ё, ё.
constexpr LetterBytes LettersOf(CodePage codePage) {
    LetterBytes letters{};
    for (unsigned b = 0x80; b < 0x100; ++b) {
        if (const std::optional<Letter> letter = LetterAt(codePage, static_cast<std::uint8_t>(b))) {
            const std::size_t slot =
                letter->index == 32 ? (letter->upper ? 64 : 65) : letter->index + (letter->upper ? 0u : 32u);
            letters[slot] = static_cast<std::uint8_t>(b);
        }
    }
    return letters;
}

/// Whether every byte is ASCII, so that the bytes read the same in every code page.
bool IsAscii(std::string_view bytes);

/// The byte that stands for `c` in a code page, or nullopt when the code page cannot hold it.
std::optional<std::uint8_t> Encode(CodePage codePage, char32_t c);

/// Appends the UTF-8 form of `c` (a Unicode scalar value) to `out`.
void AppendUtf8(std::string& out, char32_t c);

/// The character that starts at `pos` of a UTF-8 text and its length; U+FFFD and 1 for a byte that
/// does not start a valid, shortest-form sequence of a scalar value.
std::pair<char32_t, std::size_t> NextUtf8Character(std::string_view text, std::size_t pos);
/// The bytes of a code page as UTF-8 text. Every byte decodes, so nothing is lost.
std::string DecodeToUtf8(CodePage codePage, std::string_view bytes);

/// A character of a UTF-8 text that the code page cannot hold, or a byte that is not valid UTF-8
/// (reported as U+FFFD).
struct Unencodable {
    std::size_t offset = 0;  ///< where it starts in the UTF-8 text
    char32_t character = 0;
};

/// A UTF-8 text in a code page: the bytes, with "?" in place of each character it cannot hold, and
/// the list of those characters (empty when the text was encoded exactly).
struct Encoded {
    std::string bytes;
    std::vector<Unencodable> unencodable;
};
Encoded EncodeUtf8(CodePage codePage, std::string_view utf8);

/// "U+2014": the usual way to name a character in a message.
std::string CharacterName(char32_t c);

/// "— U+2014": a character as a message shows it, itself before its name; only the name for one that
/// cannot be seen on its own (a blank, a control or format character, a combining mark).
std::string ShownCharacter(char32_t c);

}  // namespace lexmeld
