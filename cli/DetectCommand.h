#pragma once

#include <string>
#include <vector>

namespace lexmeld::cli {

class Console;

/// Writes "PATH<TAB>NAME<TAB>CONFIDENCE" for every file the paths name, going on after a failure.
/// Returns the exit status.
int RunDetect(const std::vector<std::string>& paths, Console& console);

}  // namespace lexmeld::cli
