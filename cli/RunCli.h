#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lexmeld::cli {

/// Runs lexmeld-cli with `args`, the arguments after the program's name. Results go to `out`;
/// failures, notes and the progress bar (only when `errIsTerminal`) go to `err`, help to `out`.
/// Returns the exit status: 0 when every file succeeded, 1 when any failed, 2 for a usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal = false);

}  // namespace lexmeld::cli
