#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld {

/// The characters that stand for `c` in `codePage` when the code page cannot hold it and
/// substitution is asked for: the first of the character's substitutes that the code page holds
/// whole (empty: the character is dropped). nullopt for a character outside the set, or when none
/// fits.
std::optional<std::u32string_view> SubstituteFor(CodePage codePage, char32_t c);

/// The set of substitutes in words, for help texts: one line per group of characters.
std::string SubstitutionTable();

}  // namespace lexmeld
