#pragma once

#include <string>

#include "combine/CombineRun.h"

namespace lexmeld::cli {

class Console;

struct CombineRequest {
    CombineOptions options;
    std::string first;
    std::string second;  ///< empty: the first is paired with itself
    std::string output;
};

/// Combines two files into one, or two folders file by file into an output folder, going on after
/// a failure. Returns the exit status. Throws UsageError when files and folders are mixed.
int RunCombine(const CombineRequest& request, Console& console);

}  // namespace lexmeld::cli
