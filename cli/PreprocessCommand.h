#pragma once

#include <string>
#include <vector>

#include "preprocess/ByteConversion.h"

namespace lexmeld::cli {

class Console;

struct PreprocessRequest {
    PreprocessOptions options;
    std::vector<std::string> paths;
    std::string output;  ///< empty: each file is rewritten in place
    bool backup = false;
};

/// Preprocesses every file the paths name, going on after a failure. Returns the exit status.
/// Throws UsageError when an output is given for anything but one input file.
int RunPreprocess(const PreprocessRequest& request, Console& console);

}  // namespace lexmeld::cli
