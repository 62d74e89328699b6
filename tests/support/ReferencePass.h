#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preprocess/ByteConversion.h"

namespace lexmeld::testing {

/// What one run of the pass gave: the bytes, every progress position it reported, and the reason it
/// failed (empty when it did not).
struct PassResult {
    std::string output;
    std::vector<int> progress;
    std::string error;
};

/// The pass as a plain byte-by-byte loop over ConvertByte, in memory: the yardstick for the streamed
/// pass. Progress is reported as the pass reports it (each whole percentage of the bytes read once,
/// from 0, and 0 again at a successful end). After a failure `output` holds what was made before it.
PassResult ReferencePass(std::string_view input, const PreprocessOptions& options);

}  // namespace lexmeld::testing
