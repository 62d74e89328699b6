#pragma once

#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld::testing {

/// A few messages of a small game in Russian, with a comment line, in UTF-8 with CR LF line ends:
/// ordinary sentences, which the detector reads as surely as it reads a translator's file.
extern const std::string_view kRussianMessages;

/// kRussianMessages in `codePage`.
std::string RussianMessages(CodePage codePage);

}  // namespace lexmeld::testing
