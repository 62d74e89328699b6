#pragma once

#include <string>

#include "preprocess/ByteConversion.h"

namespace lexmeld::testing {

/// Options with only Replace switched on, its two fields as typed.
PreprocessOptions ReplaceOptions(std::string from, std::string to);

/// Options with only a code page conversion chosen.
PreprocessOptions ConvertOptions(CodePageConversion conversion);

}  // namespace lexmeld::testing
