#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace lexmeld {

/// A printf placeholder as pofilter finds them: "%d", "%5.2f", "%'d", "%1$s", "%(name)s", and "%1%".
struct PrintfVariable {
    std::u32string_view text;     ///< the whole placeholder
    std::u32string_view order;    ///< the digits of "%1$s" or "%1%"; empty when none
    std::u32string_view name;     ///< the name of "%(name)s"; empty when none
    std::u32string_view details;  ///< flags, width, precision and type ("5.2f"); "%" for "%1%"
};

/// The placeholders of a text, from the left, not overlapping.
std::vector<PrintfVariable> FindPrintfVariables(std::u32string_view text);

/// Why the placeholders of a translation do not match the original's, or nullopt when they do:
/// each must match one of the original's by order number, by name, or else by position, with the
/// same details, and the two must have as many.
std::optional<Text> PrintfMismatch(std::u32string_view original, std::u32string_view translation);

}  // namespace lexmeld
