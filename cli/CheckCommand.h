#pragma once

#include <optional>
#include <string>

#include "common/CodePage.h"
#include "quality/Check.h"

namespace lexmeld::cli {

class Console;

struct CheckRequest {
    std::string first;
    std::string second;  ///< empty: FIRST is checked alone
    bool json = false;
    bool strict = false;
    quality::CheckSet checks = quality::CheckSet::all();
    std::optional<CodePage> encoding;          ///< of SECOND, or of FIRST when it is alone
    std::optional<CodePage> templateEncoding;  ///< of FIRST when there is a SECOND
};

/// Checks one file or folder, or a pair of them (folders file by file), and writes the findings
/// to the console's output. Returns the exit status: 1 when a file cannot be read, or with `strict`
/// when there is any finding. Throws UsageError when a file and a folder are mixed, or when
/// `templateEncoding` is given without a SECOND.
int RunCheck(const CheckRequest& request, Console& console);

}  // namespace lexmeld::cli
