#pragma once

#include <filesystem>

#include "preprocess/PreprocessPass.h"
#include "tests/support/ReferencePass.h"

namespace lexmeld::testing {

/// The pass from the file `input` into memory, tuned as `tuning` says: its bytes (what it wrote before
/// a failure, if it failed), every progress position it reported and its failure (empty when none).
PassResult TunedPass(const std::filesystem::path& input, const PreprocessOptions& options,
                     const PassTuning& tuning);

/// The converter of `path`, which this machine must run.
PassTuning TuningFor(RunPath path, std::size_t blockSize);

}  // namespace lexmeld::testing
