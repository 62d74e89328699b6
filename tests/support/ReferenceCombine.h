#pragma once

#include <optional>

#include "combine/CombineRun.h"
#include "tests/support/BufferLines.h"

namespace lexmeld::testing {

/// The combine run written step by step, with a walk of the second source (FindLineByKey) for every
/// line: the yardstick for the indexed run. The output lines, or nullopt where the run must fail
/// (both sources without lines).
std::optional<Lines> ReferenceCombine(Lines first, Lines second, const CombineOptions& options);

}  // namespace lexmeld::testing
