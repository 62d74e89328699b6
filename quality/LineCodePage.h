#pragma once

#include <optional>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld {

/// The code page a single line is clearly written in when that is not `file`'s; nullopt when it
/// reads as `file`, or when it holds too few letters to be sure.
std::optional<CodePage> ForeignCodePage(std::string_view line, CodePage file);

}  // namespace lexmeld
