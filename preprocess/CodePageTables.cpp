#include "preprocess/CodePageTables.h"

#include <cstddef>
#include <utility>

namespace lexmeld {
namespace {

constexpr std::size_t kLetters = 66;

// A code page as the byte of each Cyrillic letter, in one fixed order: А to Я, а to я, Ё, ё.
using LetterBytes = std::array<std::uint8_t, kLetters>;

constexpr std::size_t kUpperYo = 64;
constexpr std::size_t kLowerYo = 65;

constexpr LetterBytes Cp866Letters() {
    LetterBytes letters{};
    for (std::size_t i = 0; i < 32; ++i) {
        letters[i] = static_cast<std::uint8_t>(0x80 + i);
        letters[32 + i] = static_cast<std::uint8_t>(i < 16 ? 0xA0 + i : 0xE0 + (i - 16));
    }
    letters[kUpperYo] = 0xF0;
    letters[kLowerYo] = 0xF1;
    return letters;
}

constexpr LetterBytes Win1251Letters() {
    LetterBytes letters{};
    for (std::size_t i = 0; i < 32; ++i) {
        letters[i] = static_cast<std::uint8_t>(0xC0 + i);
        letters[32 + i] = static_cast<std::uint8_t>(0xE0 + i);
    }
    letters[kUpperYo] = 0xA8;
    letters[kLowerYo] = 0xB8;
    return letters;
}

constexpr LetterBytes Koi8RLetters() {
    // The KOI8-R order of the letters from 0xC0 on, as positions in the alphabet (а = 0 ... я = 31):
    // ю а б ц д е ф г х и й к л м н о п я р с т у ж в ь ы з ш э щ ч ъ.
    constexpr std::array<std::uint8_t, 32> kKoiOrder = {30, 0,  1,  22, 4,  5,  20, 3,  21, 8,  9,
                                                        10, 11, 12, 13, 14, 15, 31, 16, 17, 18, 19,
                                                        6,  2,  28, 27, 7,  24, 29, 25, 23, 26};
    LetterBytes letters{};
    for (std::size_t slot = 0; slot < 32; ++slot) {
        const std::size_t letter = kKoiOrder[slot];
        letters[letter] = static_cast<std::uint8_t>(0xE0 + slot);
        letters[32 + letter] = static_cast<std::uint8_t>(0xC0 + slot);
    }
    letters[kUpperYo] = 0xB3;
    letters[kLowerYo] = 0xA3;
    return letters;
}

using Exception = std::pair<std::uint8_t, std::uint8_t>;

template <std::size_t N>
constexpr CodePageTableData MakeTable(const LetterBytes& from, const LetterBytes& to,
                                      const std::array<Exception, N>& exceptions) {
    CodePageTableData table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        table[b] = static_cast<std::uint8_t>(b);
    }
    for (std::size_t i = 0; i < kLetters; ++i) {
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
constexpr std::uint8_t kLetterN = 'N';

// Typographic quotation marks of Windows-1251 that the other two code pages lack.
constexpr std::array<Exception, 6> kWin1251Quotes = {
    {{0x91, '\''}, {0x92, '\''}, {0x93, '"'}, {0x94, '"'}, {0xAB, '"'}, {0xBB, '"'}}};

constexpr std::array<Exception, 7> QuotesAnd(Exception numero) {
    std::array<Exception, 7> all{};
    for (std::size_t i = 0; i < kWin1251Quotes.size(); ++i) {
        all[i] = kWin1251Quotes[i];
    }
    all[6] = numero;
    return all;
}

constexpr LetterBytes kCp866 = Cp866Letters();
constexpr LetterBytes kWin1251 = Win1251Letters();
constexpr LetterBytes kKoi8R = Koi8RLetters();

}  // namespace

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

const std::array<const char*, 7> kCodePageItemTexts = {
    "Don't convert",        "DOS866   -->>  WIN1251",   "DOS866   -->>  KOI8-R",   "WIN1251  -->> DOS866",
    "WIN1251  -->> KOI8-R", "KOI8-R      -->> WIN1251", "KOI8-R      -->> DOS866",
};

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
    return nullptr;
}

}  // namespace lexmeld
