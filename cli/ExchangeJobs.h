#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ExchangeFile.h"

namespace lexmeld::cli {

class Console;

/// One conversion of the msg2po and po2msg commands: ORIGINAL, the other input (TRANSLATION or the
/// PO file; none when there is none) and the file to write.
struct ExchangeJob {
    std::filesystem::path original;
    std::optional<std::filesystem::path> other;
    std::filesystem::path output;
    /// The name of ORIGINAL in the PO file's references: its file name, or its relative path.
    std::string referenceName;
    /// The file a failure is reported for.
    std::filesystem::path reported;
    /// msg2po --previous: the earlier version of ORIGINAL; none when not asked for or missing.
    std::optional<std::filesystem::path> previous;
};

/// Turns the bytes of ORIGINAL and of the other input (nullptr when there is none) into the output.
using ExchangeConversion = std::function<ExchangeOutput(const ExchangeInput& original,
                                                        const ExchangeInput* other, const ExchangeJob&)>;

/// Runs each job: reads its inputs, converts, and writes the output through the safe replace,
/// creating its folders as needed. A failed job writes nothing and the others go on; notes and
/// failures go to `console`. Returns the exit status.
int RunExchangeJobs(const std::vector<ExchangeJob>& jobs, const ExchangeConversion& convert,
                    Console& console);

}  // namespace lexmeld::cli
