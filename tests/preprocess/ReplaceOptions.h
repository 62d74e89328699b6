#pragma once

#include <string>
#include <utility>

#include "preprocess/ByteConversion.h"

namespace lexmeld::testing {

/// Options with only Replace switched on, its two fields as typed.
inline PreprocessOptions ReplaceOptions(std::string from, std::string to) {
    PreprocessOptions options;
    options.replace = true;
    options.replaceFrom = std::move(from);
    options.replaceTo = std::move(to);
    return options;
}

}  // namespace lexmeld::testing
