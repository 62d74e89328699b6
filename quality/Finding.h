#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/Text.h"
#include "messages/Side.h"
#include "quality/Check.h"

namespace lexmeld {

/// One thing a check found.
struct Finding {
    Check check = Check::Shape;
    Side side = Side::First;    ///< which file of the run it is about
    std::size_t line = 0;       ///< 1-based line of `side`'s file
    std::string key;            ///< the line's key, as bytes of the file; empty for a line without one
    Text message;               ///< UTF-8; english() in machine-readable output
    std::size_t otherLine = 0;  ///< for a check of a pair: the line of the other file; 0 when none
};

/// Receives each finding as a check finds it.
using FindingSink = std::function<void(Finding&& finding)>;

/// Orders findings by side, line and check, keeping the order they were found in otherwise.
void SortFindings(std::vector<Finding>& findings);

}  // namespace lexmeld
