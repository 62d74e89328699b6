#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    /// With a conversion, the pass first makes sure that the text does not clearly read as another
    /// code page than the one it converts from (see GuardConversion); the bytes it writes are the same.
    bool guardConversion = false;
};

/// The byte after the chain of repairs, Replace and code page table.
/// Throws lexmeld::Error when a Replace field that the byte needs does not hold a decimal integer.
/// A decimal integer is an optional "+" or "-" and then one or more digits, nothing else (an empty
/// field or a blank is not a number). The from-value is needed by every byte while Replace is on and
/// matches only a value from 0 to 255; the to-value is needed only by a matching byte, which becomes
/// its low 8 bits (300 gives 44, -1 gives 255).
std::uint8_t ConvertByte(std::uint8_t b, const PreprocessOptions& options);

/// True when `text` is a decimal integer as the Replace fields read one (see ConvertByte).
bool IsDecimalInteger(std::string_view text);

/// The two Replace fields of "FROM=TO", split at the first "=".
struct ReplaceFields {
    std::string from;
    std::string to;
};

/// The fields of "FROM=TO" when both are decimal integers; nullopt otherwise.
std::optional<ReplaceFields> ReadReplaceFields(std::string_view text);

}  // namespace lexmeld
