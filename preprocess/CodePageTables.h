#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/CodePage.h"

namespace lexmeld {

/// The "CodePage Converting" choice: 0 for none, 1 to 6 for the six tables, in the order of the items.
enum class CodePageConversion : int {
    None = 0,
    Dos866ToWin1251,
    Dos866ToKoi8R,
    Win1251ToDos866,
    Win1251ToKoi8R,
    Koi8RToWin1251,
    Koi8RToDos866,
};

using CodePageTableData = std::array<std::uint8_t, 256>;

extern const CodePageTableData Dos866ToWin1251;
extern const CodePageTableData Dos866ToKoi8R;
extern const CodePageTableData Win1251ToDos866;
extern const CodePageTableData Win1251ToKoi8R;
extern const CodePageTableData Koi8RToWin1251;
extern const CodePageTableData Koi8RToDos866;

/// The table of a choice; nullptr for None (and for a value outside the enumeration).
const CodePageTableData* CodePageTable(CodePageConversion conversion);

/// The code pages a conversion goes from and to.
struct ConversionCodePages {
    CodePage from;
    CodePage to;
};
/// nullopt for None (and for a value outside the enumeration).
std::optional<ConversionCodePages> CodePagesOf(CodePageConversion conversion);
/// The conversion from one code page to another; None when both are the same.
CodePageConversion ConversionBetween(CodePage from, CodePage to);

/// The item texts of the seven choices, indexed by the choice's value.
extern const std::array<const char*, 7> kCodePageItemTexts;

}  // namespace lexmeld
