#pragma once

#include <functional>

namespace lexmeld {

/// Receives a run's position as a whole percentage, 0 to 100, each time it changes.
using Progress = std::function<void(int percent)>;

}  // namespace lexmeld
