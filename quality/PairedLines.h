#pragma once

#include <cstdint>
#include <vector>

#include "quality/PairCheck.h"

namespace lexmeld {

/// The lines of one key in an original and its translation, 0-based.
struct PairedLines {
    std::uint32_t original = 0;
    std::uint32_t translation = 0;
};

/// Every key both files have, at the last message line of each (the line a lookup takes), as the pair
/// checks compare them: a pair in which either line is not {KEY}{FIELD}{TEXT} is left out. In the
/// original's line order.
std::vector<PairedLines> PairLines(const LineBuffer& original, const LineBuffer& translation);

}  // namespace lexmeld
