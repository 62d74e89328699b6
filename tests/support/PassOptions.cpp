/*
 * Each helper starts from default PreprocessOptions and sets just the fields of one step, so the
 * others keep their defaults in a test.
 */
#include "tests/support/PassOptions.h"

#include <utility>

namespace lexmeld::testing {

PreprocessOptions ReplaceOptions(std::string from, std::string to) {
    PreprocessOptions options;
    options.replace = true;
    options.replaceFrom = std::move(from);
    options.replaceTo = std::move(to);
    return options;
}

PreprocessOptions ConvertOptions(CodePageConversion conversion) {
    PreprocessOptions options;
    options.codePage = conversion;
    return options;
}

}  // namespace lexmeld::testing
