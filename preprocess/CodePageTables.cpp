/*
 * Builds the six conversion tables at compile time and finds them by choice or by pair of code
 * pages. Each table starts as the identity, then takes the letters, then a few exceptions, so a
 * byte that none of these name passes through unchanged. CodePagesOf and ConversionBetween search
 * one list in opposite directions, while CodePageTable picks the table itself.
 */
#include "preprocess/CodePageTables.h"

#include <cstddef>
#include <utility>

#include "common/CodePage.h"

namespace lexmeld {
namespace {

using Exception = std::pair<std::uint8_t, std::uint8_t>;

// `from` and `to` are paired by index, so both must list the letters in the same order. Exceptions
// are written last and win over a letter at the same byte. In Win1251ToDos866, 0xB9 starts as
// itself, is no letter, and ends as 0xFC.
template <std::size_t N>
constexpr CodePageTableData MakeTable(const LetterBytes& from, const LetterBytes& to,
                                      const std::array<Exception, N>& exceptions) {
    CodePageTableData table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        table[b] = static_cast<std::uint8_t>(b);
    }
    for (std::size_t i = 0; i < kRussianLetters; ++i) {
        table[from[i]] = to[i];
    }
    for (const auto& [source, value] : exceptions) {
        table[source] = value;
    }
    return table;
}

constexpr std::uint8_t kNumero866 = 0xFC;
constexpr std::uint8_t kNumero1251 = 0xB9;
constexpr std::uint8_t kNumeroKoi = 0xBE;
// Stands in for the numero in the tables into KOI8-R; converting back leaves it an "N", so that
// step cannot be undone.
constexpr std::uint8_t kLetterN = 'N';

// Typographic quotation marks of Windows-1251 that the other two code pages lack.
constexpr std::array<Exception, 6> kWin1251Quotes = {
    {{0x91, '\''}, {0x92, '\''}, {0x93, '"'}, {0x94, '"'}, {0xAB, '"'}, {0xBB, '"'}}};

// The sizes are tied together: six quotes fill slots 0 to 5 and the numero takes slot 6. Another
// quote needs both the 7 and the 6 raised, or the numero overwrites it.
constexpr std::array<Exception, 7> QuotesAnd(Exception numero) {
    std::array<Exception, 7> all{};
    for (std::size_t i = 0; i < kWin1251Quotes.size(); ++i) {
        all[i] = kWin1251Quotes[i];
    }
    all[6] = numero;
    return all;
}

constexpr LetterBytes kCp866 = LettersOf(CodePage::Dos866);
constexpr LetterBytes kWin1251 = LettersOf(CodePage::Win1251);
constexpr LetterBytes kKoi8R = LettersOf(CodePage::Koi8R);

}  // namespace

// A constexpr variable at namespace scope would be local to this source; the extern declarations
// in the header give these tables external linkage.
constexpr CodePageTableData Dos866ToWin1251 =
    MakeTable(kCp866, kWin1251, std::array<Exception, 1>{{{kNumero866, kNumero1251}}});
constexpr CodePageTableData Dos866ToKoi8R =
    MakeTable(kCp866, kKoi8R, std::array<Exception, 1>{{{kNumero866, kLetterN}}});
constexpr CodePageTableData Win1251ToDos866 =
    MakeTable(kWin1251, kCp866, QuotesAnd({kNumero1251, kNumero866}));
constexpr CodePageTableData Win1251ToKoi8R = MakeTable(kWin1251, kKoi8R, QuotesAnd({kNumero1251, kLetterN}));
constexpr CodePageTableData Koi8RToWin1251 =
    MakeTable(kKoi8R, kWin1251, std::array<Exception, 1>{{{kNumeroKoi, kNumero1251}}});
constexpr CodePageTableData Koi8RToDos866 =
    MakeTable(kKoi8R, kCp866, std::array<Exception, 1>{{{kNumeroKoi, kNumero866}}});

// Must follow the order of CodePageConversion, as the index is all that links a text to its
// choice.
const std::array<const char*, 7> kCodePageItemTexts = {
    "Don't convert",        "DOS866   -->>  WIN1251",   "DOS866   -->>  KOI8-R",   "WIN1251  -->> DOS866",
    "WIN1251  -->> KOI8-R", "KOI8-R      -->> WIN1251", "KOI8-R      -->> DOS866",
};

namespace {

// None has no entry, so both searches below reach their fallback for it.
constexpr std::array<std::pair<CodePageConversion, ConversionCodePages>, 6> kConversions = {{
    {CodePageConversion::Dos866ToWin1251, {CodePage::Dos866, CodePage::Win1251}},
    {CodePageConversion::Dos866ToKoi8R, {CodePage::Dos866, CodePage::Koi8R}},
    {CodePageConversion::Win1251ToDos866, {CodePage::Win1251, CodePage::Dos866}},
    {CodePageConversion::Win1251ToKoi8R, {CodePage::Win1251, CodePage::Koi8R}},
    {CodePageConversion::Koi8RToWin1251, {CodePage::Koi8R, CodePage::Win1251}},
    {CodePageConversion::Koi8RToDos866, {CodePage::Koi8R, CodePage::Dos866}},
}};

}  // namespace

std::optional<ConversionCodePages> CodePagesOf(CodePageConversion conversion) {
    for (const auto& [known, codePages] : kConversions) {
        if (known == conversion) {
            return codePages;
        }
    }
    return std::nullopt;
}

CodePageConversion ConversionBetween(CodePage from, CodePage to) {
    for (const auto& [conversion, codePages] : kConversions) {
        if (codePages.from == from && codePages.to == to) {
            return conversion;
        }
    }
    // Equal code pages match no entry and end here; CodePageTable then gives nullptr, and
    // ConvertByte skips the table step.
    return CodePageConversion::None;
}

const CodePageTableData* CodePageTable(CodePageConversion conversion) {
    switch (conversion) {
        case CodePageConversion::None:
            return nullptr;
        case CodePageConversion::Dos866ToWin1251:
            return &Dos866ToWin1251;
        case CodePageConversion::Dos866ToKoi8R:
            return &Dos866ToKoi8R;
        case CodePageConversion::Win1251ToDos866:
            return &Win1251ToDos866;
        case CodePageConversion::Win1251ToKoi8R:
            return &Win1251ToKoi8R;
        case CodePageConversion::Koi8RToWin1251:
            return &Koi8RToWin1251;
        case CodePageConversion::Koi8RToDos866:
            return &Koi8RToDos866;
    }
    // Reached only by a number cast to the enumeration, whose int base admits values without a
    // case.
    return nullptr;
}

}  // namespace lexmeld
