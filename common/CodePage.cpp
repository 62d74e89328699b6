/*
 * Converts text between three 8-bit code pages and UTF-8, and finds a code page by name. Both
 * directions rest on the header's Decode: a sorted reverse table serves Encode, and a table of
 * ready UTF-8 sequences serves DecodeToUtf8. Each set of tables is built for all three pages on
 * first use and then kept. EncodeUtf8 takes its input apart with NextUtf8Character, puts "?" for
 * what does not fit and records where it stood. The name and conversion tables are indexed by the
 * enum's value, so their order must follow CodePage.
 */
#include "common/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lexmeld {
namespace {

struct Names {
    std::string_view canonical;
    std::string_view caption;
    std::string_view iana;
    std::array<std::string_view, 4> aliases;
};

// A row with fewer than four aliases would end in empty ones, and CodePageNamed would then accept
// an empty name.
constexpr std::array<Names, 3> kNames = {{
    {"dos866", "DOS866", "IBM866", {"cp866", "ibm866", "866", "csibm866"}},
    {"win1251", "WIN1251", "windows-1251", {"cp1251", "windows-1251", "1251", "x-cp1251"}},
    {"koi8r", "KOI8-R", "KOI8-R", {"koi8-r", "koi8", "cskoi8r", "koi"}},
}};

const Names& NamesOf(CodePage codePage) {
    return kNames[static_cast<std::size_t>(codePage)];
}

// Folds only A to Z, whatever the locale. Passing both ends makes texts of different length
// unequal instead of reading past the shorter one.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
        return lower(x) == lower(y);
    });
}

// The bytes from 0x80 up by the character they stand for, sorted for a binary search.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 128>;

ReverseTable MakeReverseTable(CodePage codePage) {
    ReverseTable table{};
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        table[b - 0x80] = {Decode(codePage, byte), byte};
    }
    // Pairs sort by character first, which is the order the binary search in Encode depends on.
    std::sort(table.begin(), table.end());
    return table;
}

const ReverseTable& ReverseTableOf(CodePage codePage) {
    static const std::array<ReverseTable, 3> tables = {MakeReverseTable(CodePage::Dos866),
                                                       MakeReverseTable(CodePage::Win1251),
                                                       MakeReverseTable(CodePage::Koi8R)};
    return tables[static_cast<std::size_t>(codePage)];
}

// The UTF-8 form of every byte of a code page, worked out once: decoding is then a copy per byte.
struct Utf8Table {
    // Three bytes are enough because the header's tables hold 16-bit characters, all below
    // U+10000. MakeUtf8Table copies without a length check, so a page with a character above that
    // needs a wider array.
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
};

Utf8Table MakeUtf8Table(CodePage codePage) {
    Utf8Table table;
    for (unsigned b = 0; b < 0x100; ++b) {
        std::string utf8;
        AppendUtf8(utf8, Decode(codePage, static_cast<std::uint8_t>(b)));
        std::copy(utf8.begin(), utf8.end(), table.bytes[b].begin());
        table.length[b] = static_cast<std::uint8_t>(utf8.size());
    }
    return table;
}

const Utf8Table& Utf8TableOf(CodePage codePage) {
    static const std::array<Utf8Table, 3> tables = {
        MakeUtf8Table(CodePage::Dos866), MakeUtf8Table(CodePage::Win1251), MakeUtf8Table(CodePage::Koi8R)};
    return tables[static_cast<std::size_t>(codePage)];
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// `pos` must be less than the text's size. A malformed sequence uses up one byte only, so that
// reading resumes at the next: E2 82 41 gives U+FFFD twice and then "A".
std::pair<char32_t, std::size_t> NextUtf8Character(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t c = 0;
    // The smallest character that needs this many bytes; a lower result is an overlong form. E0 80
    // AF works out to 0x2F, below 0x800, and is refused. Two-byte forms cannot be overlong, since
    // C0 and C1 are not accepted as leads.
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        least = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // The sequence must fit before the loop reads its later bytes; one cut off by the end of the
    // text counts as malformed.
    if (text.size() - pos < length) {
        return {kReplacement, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0u) != 0x80u) {
            return {kReplacement, 1};
        }
        // Each later byte adds six bits: for E2 80 94, `c` goes from 0x2 to 0x80 to 0x2014.
        c = (c << 6) | (next & 0x3Fu);
    }
    // The lead byte alone does not rule these out: F4 90 80 80 gives 0x110000 and ED A0 80 gives
    // the surrogate 0xD800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {kReplacement, 1};
    }
    return {c, length};
}

std::string_view CanonicalName(CodePage codePage) {
    return NamesOf(codePage).canonical;
}

std::string_view Caption(CodePage codePage) {
    return NamesOf(codePage).caption;
}

std::string_view IanaName(CodePage codePage) {
    return NamesOf(codePage).iana;
}

std::span<const std::string_view> Aliases(CodePage codePage) {
    return NamesOf(codePage).aliases;
}

std::optional<CodePage> CodePageNamed(std::string_view name) {
    for (const CodePage codePage : kCodePages) {
        const Names& names = NamesOf(codePage);
        if (SameIgnoringCase(name, names.canonical) || SameIgnoringCase(name, names.caption) ||
            SameIgnoringCase(name, names.iana) ||
            std::any_of(names.aliases.begin(), names.aliases.end(),
                        [name](std::string_view alias) { return SameIgnoringCase(name, alias); })) {
            return codePage;
        }
    }
    return std::nullopt;
}

std::optional<std::uint8_t> Encode(CodePage codePage, char32_t c) {
    if (c < 0x80) {
        return static_cast<std::uint8_t>(c);
    }
    const ReverseTable& table = ReverseTableOf(codePage);
    const auto* found =
        std::lower_bound(table.begin(), table.end(), c,
                         [](const auto& entry, char32_t wanted) { return entry.first < wanted; });
    // The search stops at the first character not below `c`, which may be a larger one, so
    // equality still has to be tested.
    if (found == table.end() || found->first != c) {
        return std::nullopt;
    }
    return found->second;
}

// The lead byte carries the length mark and the top bits, each later byte six more: U+0416 becomes
// D0 96, from 0xC0 | 0x10 and 0x80 | 0x16.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string DecodeToUtf8(CodePage codePage, std::string_view bytes) {
    const Utf8Table& table = Utf8TableOf(codePage);
    std::string out;
    // An estimate, not a limit: a Cyrillic letter takes two bytes, so 100 bytes of which half are
    // letters fill 150. Text with more of them makes the string grow.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out.append(table.bytes[b].data(), table.length[b]);
        }
    }
    return out;
}

Encoded EncodeUtf8(CodePage codePage, std::string_view utf8) {
    Encoded result;
    result.bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            result.bytes += utf8[pos++];
            continue;
        }
        const auto [c, length] = NextUtf8Character(utf8, pos);
        // U+FFFD stands for a malformed byte or for that very character in the text. No page holds
        // it, so both take the "?" path; the real character advances by three bytes and gives a
        // single "?".
        const std::optional<std::uint8_t> byte = c == kReplacement ? std::nullopt : Encode(codePage, c);
        if (byte) {
            result.bytes += static_cast<char>(*byte);
        } else {
            result.bytes += '?';
            // `pos` still points at the character's first byte here, as the reported offset
            // requires.
            result.unencodable.push_back({pos, c});
        }
        pos += length;
    }
    return result;
}

std::string CharacterName(char32_t c) {
    // Room for "U+", the eight hexadecimal digits a 32-bit value can need and the closing zero.
    // Short values are padded to four digits: 0x41 gives U+0041.
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

namespace {

/// Characters that show nothing, or nothing of their own, when written alone.
bool Invisible(char32_t c) {
    // Both ends of a range belong to it.
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x0300, 0x036F}, {0x034F, 0x034F},
        {0x061C, 0x061C}, {0x1680, 0x1680}, {0x180E, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x202F},
        {0x205F, 0x206F}, {0x3000, 0x3000}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
    };
    for (const auto& [first, last] : kRanges) {
        if (c >= first && c <= last) {
            return true;
        }
    }
    // Values that are not Unicode scalar values count as invisible too, which keeps ShownCharacter
    // from passing them to AppendUtf8.
    return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

std::string ShownCharacter(char32_t c) {
    if (Invisible(c)) {
        return CharacterName(c);
    }
    std::string shown;
    AppendUtf8(shown, c);
    return shown + " " + CharacterName(c);
}

}  // namespace lexmeld
