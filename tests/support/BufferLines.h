#pragma once

#include <string>
#include <vector>

#include "messages/LineBuffer.h"

namespace lexmeld::testing {

using Lines = std::vector<std::string>;

/// A buffer holding the given lines.
LineBuffer MakeBuffer(const Lines& lines);

/// The lines a buffer holds, copied.
Lines LinesOf(const LineBuffer& buffer);

/// Every line followed by CR LF: the bytes a saved buffer holds.
std::string SavedBytes(const Lines& lines);

}  // namespace lexmeld::testing
