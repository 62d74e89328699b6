#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/Progress.h"

namespace lexmeld::cli {

class Console;

/// One file of a batch, as the console shows it.
struct BatchFile {
    /// The file whose size sets the pace of the progress bar; empty for none.
    std::filesystem::path measured;
    /// The file a failure is reported for.
    std::filesystem::path reported;
};

/// Runs `work` on each file of a batch in turn, with the progress bar on `console`: a failure (any
/// std::exception) is reported as one line naming the file, and the batch goes on with the next.
/// Returns the exit status: 1 when any file failed (in this batch or before it), otherwise 0.
///
/// A batch stops between files once a signal is recorded (see Interrupted()): the file at hand was
/// either finished or left as it was, and which files were done and which were not is reported; the
/// exit status is then 128 plus the signal's number (130 for SIGINT). A failed write of the results
/// (see Console::outputFailed()) ends the batch as well: the exception is thrown on.
int RunBatch(Console& console, const std::vector<BatchFile>& files,
             const std::function<void(std::size_t index, const Progress& progress)>& work);

/// A batch whose files are measured and reported under their own names.
std::vector<BatchFile> BatchOf(const std::vector<std::filesystem::path>& files);

}  // namespace lexmeld::cli
