#pragma once

#include <cstdint>
#include <string>

#include "preprocess/CodePageTables.h"

namespace lexmeld {

/// The state of the preprocessing controls for one run. The Replace fields are kept as typed.
struct PreprocessOptions {
    bool fargus = false;
    bool sevenWolf = false;
    bool yoToYe = false;
    bool khaToYo = false;
    bool replace = false;
    std::string replaceFrom;
    std::string replaceTo;
    CodePageConversion codePage = CodePageConversion::None;
};

/// The byte after the chain of repairs, Replace and code page table.
/// Throws lexmeld::Error when a Replace field that the byte needs does not hold a decimal integer.
std::uint8_t ConvertByte(std::uint8_t b, const PreprocessOptions& options);

}  // namespace lexmeld
