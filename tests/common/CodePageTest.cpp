/*
 * Checks the code page conversions against iconv and against fixed examples. The first two tests
 * walk the 256 byte values and the characters they decode to, with iconv's answer as the witness;
 * the two helpers carry single characters to and from the UTF-32LE bytes that iconv exchanges. The
 * later tests take whole strings, where losses must be reported with their offsets, then names,
 * shown characters and letter numbers. Loops over kCodePages put a newly listed code page under
 * the same checks.
 */
#include "common/CodePage.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Iconv.h"

namespace lexmeld {
namespace {

using testing::Iconv;

// The lowest byte goes first, as UTF-32LE wants, with no byte order mark: U+2014 becomes 14 20 00
// 00.
std::string Utf32(char32_t c) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((c >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Reads from the last byte down, so 14 20 00 00 grows as 0, 0, 0x20, 0x2014. The cast keeps bytes
// from 0x80 up from being sign-extended. The string must hold four bytes, which the caller asserts
// first.
char32_t FromUtf32(const std::string& bytes) {
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) {
        c = (c << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    return c;
}

TEST(CodePageTest, EveryByteDecodesAsIconvReadsIt) {
    for (const CodePage codePage : kCodePages) {
        SCOPED_TRACE(std::string(CanonicalName(codePage)));
        const Iconv decoder("UTF-32LE", std::string(IanaName(codePage)));
        ASSERT_TRUE(decoder.valid());
        int unassigned = 0;
        for (unsigned b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            const std::optional<std::string> witness = decoder.convert(std::string(1, static_cast<char>(b)));
            if (!witness) {
                // Left unassigned by the code page: the byte keeps its own value as a character, so it
                // still comes back when encoded.
                EXPECT_FALSE(IsAssigned(codePage, byte)) << "byte " << b;
                EXPECT_EQ(Decode(codePage, byte), char32_t{b}) << "byte " << b;
                ++unassigned;
                continue;
            }
            ASSERT_EQ(witness->size(), 4u) << "byte " << b;
            EXPECT_TRUE(IsAssigned(codePage, byte)) << "byte " << b;
            EXPECT_EQ(Decode(codePage, byte), FromUtf32(*witness)) << "byte " << b;
        }
        // Windows-1251 leaves one byte out, 0x98; the other code pages must assign all 256.
        EXPECT_EQ(unassigned, codePage == CodePage::Win1251 ? 1 : 0);
    }
}

TEST(CodePageTest, EveryCharacterOfAnyCodePageEncodesAsIconvWritesIt) {
    std::set<char32_t> characters;
    for (const CodePage codePage : kCodePages) {
        for (unsigned b = 0; b < 256; ++b) {
            characters.insert(Decode(codePage, static_cast<std::uint8_t>(b)));
        }
    }
    // Some of these are already in the set, which drops repeats. CP866, Windows-1251 and KOI8-R
    // all lack U+00E9 and U+1F600, so both sides must refuse them.
    characters.insert({U'\u2014', U'\u00E9', U'\u20AC', U'\U0001F600', U'\u0490'});
    for (const CodePage codePage : kCodePages) {
        SCOPED_TRACE(std::string(CanonicalName(codePage)));
        const Iconv encoder(std::string(IanaName(codePage)), "UTF-32LE");
        ASSERT_TRUE(encoder.valid());
        for (const char32_t c : characters) {
            std::optional<std::string> witness = encoder.convert(Utf32(c));
            // An empty optional does not equal c, so a control character that the code page cannot
            // hold goes on to the plain comparison. For Windows-1251, U+0098 encodes to 0x98 and
            // stops here; for CP866 both sides must refuse it.
            if (!witness && c >= 0x80 && c <= 0x9F && Encode(codePage, c) == c) {
                // The one unassigned byte, which iconv refuses both ways.
                EXPECT_FALSE(IsAssigned(codePage, static_cast<std::uint8_t>(c)));
                continue;
            }
            const std::optional<std::uint8_t> byte = Encode(codePage, c);
            ASSERT_EQ(byte.has_value(), witness.has_value()) << CharacterName(c);
            if (byte) {
                EXPECT_EQ(std::string(1, static_cast<char>(*byte)), *witness) << CharacterName(c);
            }
        }
    }
}

// The string includes the zero byte, so its length must count and not a terminator. Bytes from
// 0x80 up take two or three bytes in UTF-8 and must shrink back to one.
TEST(CodePageTest, EveryByteComesBackThroughUtf8) {
    std::string allBytes;
    for (unsigned b = 0; b < 256; ++b) {
        allBytes += static_cast<char>(b);
    }
    for (const CodePage codePage : kCodePages) {
        SCOPED_TRACE(std::string(CanonicalName(codePage)));
        const Encoded back = EncodeUtf8(codePage, DecodeToUtf8(codePage, allBytes));
        EXPECT_TRUE(back.unencodable.empty());
        EXPECT_EQ(back.bytes, allBytes);
    }
}

// The literals break off before the 5 because a hex escape takes in the hex digits that follow:
// \xFC5 would be read as one number, too large for a char.
TEST(CodePageTest, RussianTextInEachCodePage) {
    const struct {
        CodePage codePage;
        std::string bytes;
    } cases[] = {
        {CodePage::Dos866,
         "\x8F\xE0\xA8\xA2\xA5\xE2, \xF1\xAB\xAA\xA0 \xFC"
         "5"},
        {CodePage::Win1251,
         "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xEB\xEA\xE0 \xB9"
         "5"},
        {CodePage::Koi8R,
         "\xF0\xD2\xC9\xD7\xC5\xD4, \xA3\xCC\xCB\xC1 \xBF"
         "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CanonicalName(c.codePage)));
        const std::string expected = c.codePage == CodePage::Koi8R ? "Привет, ёлка ©5" : "Привет, ёлка №5";
        EXPECT_EQ(DecodeToUtf8(c.codePage, c.bytes), expected);
        EXPECT_EQ(EncodeUtf8(c.codePage, expected).bytes, c.bytes);
    }
}

// Each character the code page lacks leaves one '?' and one entry with its byte offset in the
// UTF-8 input: in "№ №" the second sign is at 4, after three bytes and a space. In the malformed
// samples each offending byte counts on its own as U+FFFD, so E0 90 90 gives entries at 0, 1 and
// 2.
TEST(CodePageTest, CharactersACodePageCannotHoldAreReportedNotDropped) {
    const struct {
        const char* what;
        CodePage codePage;
        std::string utf8;
        std::string bytes;
        std::vector<std::pair<std::size_t, char32_t>> unencodable;
    } cases[] = {
        {"em dash in CP866", CodePage::Dos866, "a\u2014b", "a?b", {{1, U'\u2014'}}},
        {"em dash in Windows-1251",
         CodePage::Win1251,
         "a\u2014b",
         "a\x97"
         "b",
         {}},
        {"numero sign in KOI8-R", CodePage::Koi8R, "\u2116 \u2116", "? ?", {{0, U'\u2116'}, {4, U'\u2116'}}},
        {"a character beyond the BMP", CodePage::Win1251, "x\U0001F600", "x?", {{1, U'\U0001F600'}}},
        {"a stray continuation byte",
         CodePage::Win1251,
         "a\x80"
         "b",
         "a?b",
         {{1, U'\uFFFD'}}},
        {"a sequence cut short", CodePage::Win1251, "a\xD0", "a?", {{1, U'\uFFFD'}}},
        {"an overlong slash", CodePage::Win1251, "\xC0\xAF", "??", {{0, U'\uFFFD'}, {1, U'\uFFFD'}}},
        {"a Cyrillic letter in three bytes instead of two",
         CodePage::Win1251,
         "\xE0\x90\x90",
         "???",
         {{0, U'\uFFFD'}, {1, U'\uFFFD'}, {2, U'\uFFFD'}}},
        {"an encoded surrogate",
         CodePage::Win1251,
         "\xED\xA0\x80",
         "???",
         {{0, U'\uFFFD'}, {1, U'\uFFFD'}, {2, U'\uFFFD'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Encoded encoded = EncodeUtf8(c.codePage, c.utf8);
        EXPECT_EQ(encoded.bytes, c.bytes);
        std::vector<std::pair<std::size_t, char32_t>> reported;
        for (const Unencodable& u : encoded.unencodable) {
            reported.emplace_back(u.offset, u.character);
        }
        EXPECT_EQ(reported, c.unencodable);
    }
    EXPECT_EQ(CharacterName(U'\u2014'), "U+2014");
    EXPECT_EQ(CharacterName(U'\U0001F600'), "U+1F600");
}

// Spaces, controls and zero-width characters appear as the code point alone, and so do those that
// would disturb the text around them: U+202E turns its direction, and U+0301 would settle on the
// character before it.
TEST(CodePageTest, ACharacterIsShownBesideItsCodePointWhenItCanBeSeen) {
    const std::pair<char32_t, const char*> cases[] = {
        {U'\u00AB', "« U+00AB"},      {U'\u2014', "— U+2014"}, {U'\u2116', "№ U+2116"},
        {U'\U0001F600', "😀 U+1F600"}, {U'\uFFFD', "� U+FFFD"}, {U'\u00A0', "U+00A0"},
        {U'\u2009', "U+2009"},        {U'\u3000', "U+3000"},   {U'\u00AD', "U+00AD"},
        {U'\u200B', "U+200B"},        {U'\u202E', "U+202E"},   {U'\u2060', "U+2060"},
        {U'\uFEFF', "U+FEFF"},        {U'\u0007', "U+0007"},   {U'\u0085', "U+0085"},
        {U'\u0301', "U+0301"},        {U'\u2028', "U+2028"},
    };
    for (const auto& [character, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(ShownCharacter(character), shown);
    }
}

// Case does not matter, but the whole name must match: the shortened "cp86", a trailing space or
// the neighbouring "koi8-u" finds nothing.
TEST(CodePageTest, NamesUsersTypeFindTheirCodePage) {
    const std::pair<const char*, std::optional<CodePage>> cases[] = {
        {"dos866", CodePage::Dos866},
        {"cp866", CodePage::Dos866},
        {"IBM866", CodePage::Dos866},
        {"DOS866", CodePage::Dos866},
        {"win1251", CodePage::Win1251},
        {"cp1251", CodePage::Win1251},
        {"Windows-1251", CodePage::Win1251},
        {"WIN1251", CodePage::Win1251},
        {"koi8r", CodePage::Koi8R},
        {"koi8-r", CodePage::Koi8R},
        {"KOI8-R", CodePage::Koi8R},
        {"utf-8", std::nullopt},
        {"", std::nullopt},
        {"cp86", std::nullopt},
        {"koi8-u", std::nullopt},
        {"win1251 ", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CodePageNamed(name), expected);
    }
    // An alias listed for two code pages would fail here for one of them, since a name leads to a
    // single code page.
    for (const CodePage codePage : kCodePages) {
        EXPECT_EQ(CodePageNamed(CanonicalName(codePage)), codePage);
        EXPECT_EQ(CodePageNamed(Caption(codePage)), codePage);
        for (const std::string_view alias : Aliases(codePage)) {
            EXPECT_EQ(CodePageNamed(alias), codePage) << alias;
        }
    }
}

// Positions 0 to 31 hold capitals and 32 to 63 the same letters in small; the pair with index 32
// stands apart from 64 on, capital first. So position 33 must give index 1 in small, and 64 index
// 32 as a capital.
TEST(CodePageTest, LettersAreNumberedInAlphabeticalOrderWithCase) {
    for (const CodePage codePage : kCodePages) {
        SCOPED_TRACE(std::string(CanonicalName(codePage)));
        const LetterBytes letters = LettersOf(codePage);
        EXPECT_EQ(std::set<std::uint8_t>(letters.begin(), letters.end()).size(), kRussianLetters);
        for (std::size_t i = 0; i < kRussianLetters; ++i) {
            const std::optional<Letter> letter = LetterAt(codePage, letters[i]);
            ASSERT_TRUE(letter.has_value()) << i;
            EXPECT_EQ(letter->upper, i < 32 || i == 64) << i;
            EXPECT_EQ(letter->index, i >= 64 ? 32 : i % 32) << i;
        }
        EXPECT_FALSE(LetterAt(codePage, 'A').has_value());
    }
}

}  // namespace
}  // namespace lexmeld
