#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string_view>

#include "preprocess/PreprocessPass.h"

namespace lexmeld::testing {

/// The 1-based lines of `bytes` (as a LineBuffer divides them) that the preprocessing pass, tuned as
/// `tuning` says, joins to the line above, found by running it without a conversion and reading what
/// it writes: it then only ever drops a CR LF or adds an LF after a CR, so its output is walked beside
/// the input, each difference being one or the other. nullopt when the pass refuses the bytes (a CR as
/// the last byte) or writes anything else.
std::optional<std::set<std::size_t>> LinesThePassJoins(std::string_view bytes, const PassTuning& tuning = {});

}  // namespace lexmeld::testing
