#pragma once

#include <string>

namespace lexmeld::cli {

class Console;

struct CheckRequest {
    std::string first;
    std::string second;
    bool json = false;
    bool strict = false;
};

/// Writes the key report of two files, or of two folders file by file, to the console's output.
/// Returns the exit status: 1 when a file cannot be read, or with `strict` when any key is
/// untranslated, obsolete or duplicated. Throws UsageError when a file and a folder are mixed.
int RunCheck(const CheckRequest& request, Console& console);

}  // namespace lexmeld::cli
