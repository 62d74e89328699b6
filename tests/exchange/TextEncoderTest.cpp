/*
 * Checks the encoder that turns UTF-8 into the bytes of one code page. Each append adds to the
 * caller's string and returns the characters it could neither write nor replace, while the encoder
 * keeps count of its substitutions from call to call. With substitution off, a missing typographic
 * character is reported like any other.
 */
#include "exchange/TextEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/Substitution.h"

namespace lexmeld {
namespace {

// `expected` is itself encoded to `codePage` before the comparison, so it must hold only
// characters that page has.
struct SubstituteCase {
    CodePage codePage;
    const char* text;      ///< UTF-8
    const char* expected;  ///< UTF-8 of the bytes written
};

TEST(TextEncoderTest, SubstitutesWhatTheCodePageLacksWithItsNearestCharacter) {
    // The result depends on the page, as candidates are tried from nearest to plainest: ― becomes
    // — in Windows-1251, but "-" in koi8r, which lacks both. A narrow no-break space becomes an
    // ordinary no-break space, so the number still cannot be split, while thin and em spaces
    // become plain ones. Soft hyphens and zero-width spaces leave nothing behind.
    const SubstituteCase cases[] = {
        // Windows-1251 holds dashes, curly quotes, guillemets and the ellipsis itself.
        {CodePage::Win1251, "а—б–в „г“ «д» е…", "а—б–в „г“ «д» е…"},
        {CodePage::Dos866, "а—б–в „г“ «д» е…", "а-б-в \"г\" \"д\" е..."},
        {CodePage::Koi8R, "‘а’ ‚б‛ ‹в›", "'а' 'б' 'в'"},
        {CodePage::Win1251, "a―b ‒c", "a—b –c"},
        {CodePage::Koi8R, "a―b ‒c", "a-b -c"},
        {CodePage::Koi8R, "• пункт", "∙ пункт"},
        {CodePage::Dos866, "10\u202F000 и\u2009т.\u2003д.", "10\u00A0000 и т. д."},
        {CodePage::Koi8R, "пере\u00ADнос\u200B", "перенос"},
        {CodePage::Dos866, "a\u2212b\u2010c", "a-b-c"},
    };
    for (const SubstituteCase& c : cases) {
        SCOPED_TRACE(std::string(CanonicalName(c.codePage)) + ": " + c.text);
        TextEncoder encoder(c.codePage, true);
        std::string bytes;
        EXPECT_TRUE(encoder.append(c.text, bytes).empty());
        EXPECT_EQ(bytes, EncodeUtf8(c.codePage, c.expected).bytes);
    }
}

TEST(TextEncoderTest, WithoutSubstitutionEveryMissingCharacterIsReported) {
    TextEncoder encoder(CodePage::Koi8R, false);
    // The leading "x" shows that append adds to the string and does not clear it. Each missing
    // character leaves one "?" and is returned in the order it occurs.
    std::string bytes = "x";
    const std::vector<char32_t> missing = encoder.append("а—б… ї", bytes);
    EXPECT_EQ(missing, (std::vector<char32_t>{0x2014, 0x2026, 0x0457}));
    EXPECT_EQ(bytes, "x" + EncodeUtf8(CodePage::Koi8R, "а?б? ?").bytes);
    EXPECT_TRUE(encoder.substituted().empty());
}

TEST(TextEncoderTest, CharactersOutsideTheSetStayMissingAndSubstitutionsAreCounted) {
    TextEncoder encoder(CodePage::Dos866, true);
    std::string bytes;
    // ☺ has no substitute, so it is returned, written as "?" and left out of the counts. Both
    // calls use the same encoder, and the summary below covers them together, ordered by code
    // point: U+00AD leads although it came last.
    EXPECT_EQ(encoder.append("— — … ☺", bytes), std::vector<char32_t>{0x263A});
    EXPECT_EQ(encoder.append("пере\u00ADнос", bytes), std::vector<char32_t>{});
    EXPECT_EQ(encoder.substitutedText().english(),
              "U+00AD removed (once), — U+2014 by \"-\" (2 times), … U+2026 by \"...\" (once)");
    EXPECT_EQ(bytes, EncodeUtf8(CodePage::Dos866, "- - ... ?перенос").bytes);
}

TEST(TextEncoderTest, InvalidUtf8IsReportedAsReplacementCharacter) {
    TextEncoder encoder(CodePage::Win1251, true);
    std::string bytes;
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one. The single bad byte gives one U+FFFD in the result and one "?" in the output.
    EXPECT_EQ(encoder.append("a\xFF"
                             "b",
                             bytes),
              std::vector<char32_t>{0xFFFD});
    EXPECT_EQ(bytes, "a?b");
}

TEST(TextEncoderTest, HelpTableNamesEveryGroup) {
    const std::string table = SubstitutionTable();
    // Three rows stand for the kinds of rule: one substitute, a choice tried in order, and
    // characters that are removed.
    EXPECT_NE(table.find("em dash \u2014: \"-\"\n"), std::string::npos) << table;
    EXPECT_NE(table.find("horizontal bar \u2015: \"\u2014\", else \"-\"\n"), std::string::npos) << table;
    EXPECT_NE(table.find("soft hyphen, zero-width space, word joiner, byte order mark: nothing\n"),
              std::string::npos)
        << table;
}

}  // namespace
}  // namespace lexmeld
