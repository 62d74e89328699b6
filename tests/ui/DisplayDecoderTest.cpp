/*
 * Decodes short byte strings under a chosen code page and compares them with the expected Unicode
 * text. The table covers letters, an undefined byte and a zero byte, and a second test reads one
 * byte in three code pages to show that the choice decides the letter.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "ui/DisplayDecoder.h"

namespace lexmeld::testing {
namespace {

using ui::DisplayDecoder;

TEST(DisplayDecoderTest, ShowsTheBytesAsLettersOfTheChosenCodePage) {
    const struct {
        const char* what;
        CodePage codePage;
        // A view made from a plain literal ends at the first zero byte, so the row with a zero
        // inside gives its length, 3, explicitly.
        std::string_view bytes;
        const char16_t* expected;
    } cases[] = {
        {"ASCII passes in any code page", CodePage::Koi8R, "{1}{}{Hi #}", u"{1}{}{Hi #}"},
        {"Windows-1251 letters and yo", CodePage::Win1251, "\xC0\xFF\xA8\xB8\xB9", u"АяЁё№"},
        {"CP866 letters and yo", CodePage::Dos866, "\x80\xAF\xE0\xF0\xF1\xFC", u"АпрЁё№"},
        {"KOI8-R letters and yo", CodePage::Koi8R, "\xE1\xC0\xB3\xA3", u"АюЁё"},
        {"an undefined Windows-1251 byte", CodePage::Win1251, "a\x98z", u"a\uFFFDz"},
        {"a zero byte stays a character", CodePage::Win1251, std::string_view("a\0b", 3), u"a\u0000b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each byte becomes one UTF-16 unit, so the byte count is also the expected length.
        // Without it fromUtf16 would stop at the zero character and "a\0b" would shrink to "a".
        const QString expected = QString::fromUtf16(c.expected, static_cast<qsizetype>(c.bytes.size()));
        EXPECT_EQ(DisplayDecoder(c.codePage).decode(c.bytes), expected);
    }
}

TEST(DisplayDecoderTest, TheSameBytesReadDifferentlyInEachCodePage) {
    const std::string_view bytes = "\xC1";
    EXPECT_EQ(DisplayDecoder(CodePage::Win1251).decode(bytes), QStringLiteral(u"Б"));
    EXPECT_EQ(DisplayDecoder(CodePage::Dos866).decode(bytes), QStringLiteral(u"┴"));
    EXPECT_EQ(DisplayDecoder(CodePage::Koi8R).decode(bytes), QStringLiteral(u"а"));
}

}  // namespace
}  // namespace lexmeld::testing
