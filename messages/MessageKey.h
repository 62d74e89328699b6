#pragma once

#include <string>
#include <string_view>

#include "messages/LineBuffer.h"

namespace lexmeld {

/// The text between the first "{" and the first "}" of the line (empty when there is none).
std::string ExtractKey(std::string_view line);
/// ExtractKey without a copy: a view into `line`.
std::string_view ExtractKeyView(std::string_view line);

/// True for a line that is neither empty nor a comment (first character "#").
bool IsMessageLine(std::string_view line);

/// The last message line of `second` whose key equals `key`, or an empty string. Walks the buffer.
std::string FindLineByKey(const LineBuffer& second, std::string_view key);

}  // namespace lexmeld
