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
            // The reason's own text, not what(): a field with a NUL byte would end what() early, and
            // the bytes would then take a reason each, more than `failure` can count.
            const std::string english = error.reason().english();
            auto known = std::find_if(chain.reasons.begin(), chain.reasons.end(),
                                      [&english](const Text& reason) { return reason.english() == english; });
            if (known == chain.reasons.end()) {
                known = chain.reasons.insert(known, error.reason());
            }
            chain.failure[b] = static_cast<std::uint8_t>(1 + (known - chain.reasons.begin()));
            chain.mayFail = true;
            chain.value[b] = byte;
        }
    }
    chain.keepsAscii = true;
    for (unsigned b = 0; b < 128; ++b) {
        chain.keepsAscii = chain.keepsAscii && chain.failure[b] == 0 && chain.value[b] == b;
    }
    return chain;
}

}  // namespace lexmeld
