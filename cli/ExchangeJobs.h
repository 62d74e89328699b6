#pragma once

#include <filesystem>
#include <functional>

#include "cli/PairJobs.h"
#include "exchange/ExchangeFile.h"

namespace lexmeld::cli {

class Console;

/// Turns the bytes of ORIGINAL (the job's first) and of the other input (its second: TRANSLATION or
/// the PO file; nullptr when there is none) into the output.
using ExchangeConversion = std::function<ExchangeOutput(const ExchangeInput& original,
                                                        const ExchangeInput* other, const PairJob&)>;

/// Runs a job of each pair of `request` (see RunPairJobs): reads its inputs, converts, and writes the
/// output through the safe replace, creating its folders as needed. A failed job writes nothing and
/// the others go on; notes and failures go to `console`. Returns the exit status.
int RunExchangeJobs(const PairRequest& request, const ExchangeConversion& convert, Console& console);

}  // namespace lexmeld::cli
