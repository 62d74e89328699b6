#include "preprocess/CodePageTables.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Iconv.h"

namespace lexmeld {
namespace {

using testing::Iconv;

bool IsRussianLetter(char32_t c) {
    return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё';
}

// The 66 letters of a code page as letter -> byte, read from iconv.
std::map<char32_t, std::uint8_t> LettersOf(const char* codePage) {
    Iconv decoder("UTF-32LE", codePage);
    EXPECT_TRUE(decoder.valid()) << codePage;
    std::map<char32_t, std::uint8_t> letters;
    for (unsigned b = 0x80; b < 256; ++b) {
        const auto decoded = decoder.convert(std::string(1, static_cast<char>(b)));
        if (!decoded || decoded->size() != 4) {
            continue;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(decoded->data());
        const char32_t c =
            bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<char32_t>(bytes[3]) << 24);
        if (IsRussianLetter(c)) {
            letters[c] = static_cast<std::uint8_t>(b);
        }
    }
    return letters;
}

struct TableRule {
    const char* name;
    CodePageConversion conversion;
    const CodePageTableData& table;
    const char* from;
    const char* to;
    std::map<std::uint8_t, std::uint8_t> exceptions;
};

const std::vector<TableRule>& Rules() {
    static const std::vector<TableRule> rules = {
        {"Dos866ToWin1251",
         CodePageConversion::Dos866ToWin1251,
         Dos866ToWin1251,
         "CP866",
         "CP1251",
         {{0xFC, 0xB9}}},
        {"Dos866ToKoi8R", CodePageConversion::Dos866ToKoi8R, Dos866ToKoi8R, "CP866", "KOI8-R", {{0xFC, 'N'}}},
        {"Win1251ToDos866",
         CodePageConversion::Win1251ToDos866,
         Win1251ToDos866,
         "CP1251",
         "CP866",
         {{0x91, '\''}, {0x92, '\''}, {0x93, '"'}, {0x94, '"'}, {0xAB, '"'}, {0xBB, '"'}, {0xB9, 0xFC}}},
        {"Win1251ToKoi8R",
         CodePageConversion::Win1251ToKoi8R,
         Win1251ToKoi8R,
         "CP1251",
         "KOI8-R",
         {{0x91, '\''}, {0x92, '\''}, {0x93, '"'}, {0x94, '"'}, {0xAB, '"'}, {0xBB, '"'}, {0xB9, 'N'}}},
        {"Koi8RToWin1251",
         CodePageConversion::Koi8RToWin1251,
         Koi8RToWin1251,
         "KOI8-R",
         "CP1251",
         {{0xBE, 0xB9}}},
        {"Koi8RToDos866",
         CodePageConversion::Koi8RToDos866,
         Koi8RToDos866,
         "KOI8-R",
         "CP866",
         {{0xBE, 0xFC}}},
    };
    return rules;
}

TEST(CodePageTablesTest, EveryEntryFollowsTheLettersOfIconvAndTheExceptions) {
    for (const TableRule& rule : Rules()) {
        SCOPED_TRACE(rule.name);
        const auto fromLetters = LettersOf(rule.from);
        const auto toLetters = LettersOf(rule.to);
        ASSERT_EQ(fromLetters.size(), 66u);
        ASSERT_EQ(toLetters.size(), 66u);

        std::map<std::uint8_t, std::uint8_t> expected;
        for (unsigned b = 0; b < 256; ++b) {
            expected[static_cast<std::uint8_t>(b)] = static_cast<std::uint8_t>(b);
        }
        for (const auto& [letter, byte] : fromLetters) {
            expected[byte] = toLetters.at(letter);
        }
        for (const auto& [byte, value] : rule.exceptions) {
            ASSERT_GE(byte, 0x80);
            ASSERT_EQ(expected[byte], byte) << "an exception must not hit a letter";
            expected[byte] = value;
        }
        for (unsigned b = 0; b < 256; ++b) {
            EXPECT_EQ(rule.table[b], expected[static_cast<std::uint8_t>(b)]) << "byte " << b;
        }
    }
}

TEST(CodePageTablesTest, KnownEntries) {
    struct Entry {
        const char* what;
        const CodePageTableData& table;
        std::uint8_t byte;
        std::uint8_t value;
    };
    const Entry entries[] = {
        {"866 А to 1251", Dos866ToWin1251, 0x80, 0xC0},
        {"866 п to 1251", Dos866ToWin1251, 0xAF, 0xEF},
        {"866 р to 1251", Dos866ToWin1251, 0xE0, 0xF0},
        {"866 Ё to 1251", Dos866ToWin1251, 0xF0, 0xA8},
        {"866 ё to 1251", Dos866ToWin1251, 0xF1, 0xB8},
        {"866 box drawing kept", Dos866ToWin1251, 0xB0, 0xB0},
        {"866 Ш to KOI8-R", Dos866ToKoi8R, 0x98, 0xFB},
        {"866 А to KOI8-R", Dos866ToKoi8R, 0x80, 0xE1},
        {"866 а to KOI8-R", Dos866ToKoi8R, 0xA0, 0xC1},
        {"1251 А to 866", Win1251ToDos866, 0xC0, 0x80},
        {"1251 я to 866", Win1251ToDos866, 0xFF, 0xEF},
        {"1251 Ё to 866", Win1251ToDos866, 0xA8, 0xF0},
        {"1251 ё to 866", Win1251ToDos866, 0xB8, 0xF1},
        {"1251 ellipsis kept", Win1251ToDos866, 0x85, 0x85},
        {"KOI8-R ю to 866", Koi8RToDos866, 0xC0, 0xEE},
        {"KOI8-R Ъ to 866", Koi8RToDos866, 0xFF, 0x9A},
        {"KOI8-R box drawing kept", Koi8RToDos866, 0x80, 0x80},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(entry.table[entry.byte], entry.value);
    }
}

TEST(CodePageTablesTest, LineBreaksAndBlanksSurviveEveryTable) {
    for (const TableRule& rule : Rules()) {
        SCOPED_TRACE(rule.name);
        EXPECT_EQ(rule.table[13], 13);
        EXPECT_EQ(rule.table[10], 10);
        EXPECT_EQ(rule.table[32], 32);
    }
}

TEST(CodePageTablesTest, LettersComeBackFromEveryRoundTrip) {
    struct RoundTrip {
        const char* what;
        const CodePageTableData& there;
        const CodePageTableData& back;
        const char* codePage;
    };
    const RoundTrip trips[] = {
        {"866 via 1251", Dos866ToWin1251, Win1251ToDos866, "CP866"},
        {"866 via KOI8-R", Dos866ToKoi8R, Koi8RToDos866, "CP866"},
        {"1251 via 866", Win1251ToDos866, Dos866ToWin1251, "CP1251"},
        {"1251 via KOI8-R", Win1251ToKoi8R, Koi8RToWin1251, "CP1251"},
        {"KOI8-R via 1251", Koi8RToWin1251, Win1251ToKoi8R, "KOI8-R"},
        {"KOI8-R via 866", Koi8RToDos866, Dos866ToKoi8R, "KOI8-R"},
    };
    for (const RoundTrip& trip : trips) {
        SCOPED_TRACE(trip.what);
        for (const auto& [letter, byte] : LettersOf(trip.codePage)) {
            EXPECT_EQ(trip.back[trip.there[byte]], byte)
                << "letter U+" << std::hex << static_cast<unsigned>(letter);
        }
    }
}

TEST(CodePageTablesTest, NumeroSignAndQuotesOnTheirRoundTrips) {
    struct Case {
        const char* what;
        const CodePageTableData& there;
        const CodePageTableData& back;
        std::uint8_t byte;
        std::uint8_t result;
    };
    const Case cases[] = {
        {"№ comes back between 866 and 1251", Dos866ToWin1251, Win1251ToDos866, 0xFC, 0xFC},
        {"№ comes back between 1251 and 866", Win1251ToDos866, Dos866ToWin1251, 0xB9, 0xB9},
        {"№ of 866 becomes N via KOI8-R", Dos866ToKoi8R, Koi8RToDos866, 0xFC, 'N'},
        {"№ of 1251 becomes N via KOI8-R", Win1251ToKoi8R, Koi8RToWin1251, 0xB9, 'N'},
        {"№ of KOI8-R becomes N on the way back", Koi8RToWin1251, Win1251ToKoi8R, 0xBE, 'N'},
        {"guillemet stays a double quote", Win1251ToDos866, Dos866ToWin1251, 0xAB, '"'},
        {"single quote stays an apostrophe", Win1251ToKoi8R, Koi8RToWin1251, 0x91, '\''},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.back[c.there[c.byte]], c.result);
    }
}

TEST(CodePageTablesTest, EachChoiceGivesItsTable) {
    EXPECT_EQ(CodePageTable(CodePageConversion::None), nullptr);
    EXPECT_EQ(CodePageTable(static_cast<CodePageConversion>(7)), nullptr);
    EXPECT_EQ(CodePageTable(static_cast<CodePageConversion>(-1)), nullptr);
    for (const TableRule& rule : Rules()) {
        SCOPED_TRACE(rule.name);
        EXPECT_EQ(CodePageTable(rule.conversion), &rule.table);
    }
}

TEST(CodePageTablesTest, EachItemNamesTheCodePagesOfItsTable) {
    EXPECT_EQ(std::string(kCodePageItemTexts[0]), "Don't convert");
    for (const TableRule& rule : Rules()) {
        SCOPED_TRACE(rule.name);
        const std::optional<ConversionCodePages> pages = CodePagesOf(rule.conversion);
        ASSERT_TRUE(pages.has_value());
        EXPECT_EQ(ConversionBetween(pages->from, pages->to), rule.conversion);
        EXPECT_EQ(CodePageNamed(rule.from), pages->from);
        EXPECT_EQ(CodePageNamed(rule.to), pages->to);
        // The item's words, with the runs of blanks that line the arrows up taken out.
        std::string words;
        for (const char ch : std::string(kCodePageItemTexts[static_cast<std::size_t>(rule.conversion)])) {
            if (ch != ' ' || (!words.empty() && words.back() != ' ')) {
                words += ch;
            }
        }
        EXPECT_EQ(words, std::string(Caption(pages->from)) + " -->> " + std::string(Caption(pages->to)));
    }
    EXPECT_EQ(CodePagesOf(CodePageConversion::None), std::nullopt);
    EXPECT_EQ(ConversionBetween(CodePage::Koi8R, CodePage::Koi8R), CodePageConversion::None);
}

}  // namespace
}  // namespace lexmeld
