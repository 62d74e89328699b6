#include "preprocess/ChainTable.h"

#include <algorithm>

#include "common/Error.h"

namespace lexmeld {

ChainTable ComposeChain(const PreprocessOptions& options) {
    ChainTable chain;
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        // Asking ConvertByte itself keeps the table and the byte-by-byte chain from ever disagreeing,
        // failures included.
        try {
            chain.value[b] = ConvertByte(byte, options);
        } catch (const Error& error) {
            auto known = std::find(chain.reasons.begin(), chain.reasons.end(), error.what());
            if (known == chain.reasons.end()) {
                known = chain.reasons.insert(known, error.what());
            }
            chain.failure[b] = static_cast<std::uint8_t>(1 + (known - chain.reasons.begin()));
            chain.mayFail = true;
            chain.value[b] = byte;
        }
    }
    return chain;
}

}  // namespace lexmeld
