#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Text.h"
#include "preprocess/ByteConversion.h"

namespace lexmeld {

/// ConvertByte for one set of options, worked out once for all 256 bytes.
struct ChainTable {
    std::array<std::uint8_t, 256> value{};
    /// 0 when the byte converts; otherwise 1 + the index in `reasons` of the reason ConvertByte
    /// throws for it.
    std::array<std::uint8_t, 256> failure{};
    std::vector<Text> reasons;
    bool mayFail = false;
    /// Every byte below 128 stays itself (none fails): only the upper half needs a look-up.
    bool keepsAscii = false;
};

ChainTable ComposeChain(const PreprocessOptions& options);

}  // namespace lexmeld
