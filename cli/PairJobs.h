#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "cli/FileWalk.h"
#include "common/Progress.h"

namespace lexmeld::cli {

class Console;

/// One job of a command over two sources: the files of one pair, the earlier version of the first, and
/// where the result goes.
struct PairJob {
    /// The first source's file; none only for a file that only the second folder has.
    std::optional<std::filesystem::path> first;
    /// The second source's file; none when there is no second source or its folder lacks the file.
    std::optional<std::filesystem::path> second;
    /// The earlier version of the first (PairRequest::previous); none when there is none or its folder
    /// lacks the file.
    std::optional<std::filesystem::path> previous;
    /// The result: the output as named for two files, OUTPUT/<relative> for folders; empty when the
    /// command names no output.
    std::filesystem::path output;
    /// The pair's path below the folders; for two files, the first's file name.
    std::filesystem::path relative;
};

/// The two sources of a command as its command line names them, and how it pairs them.
struct PairRequest {
    PairRequest(SourceNames sourceNames, std::string firstSource, std::string secondSource,
                std::string outputPath = {})
        : names(sourceNames),
          first(std::move(firstSource)),
          second(std::move(secondSource)),
          output(std::move(outputPath)) {}

    /// What the sources are called in messages.
    SourceNames names;
    std::string first;
    /// Empty: none.
    std::string second;
    /// Empty: the command writes no result.
    std::string output;
    /// An earlier version of the first (msg2po's and update's --previous): a file beside files, a
    /// folder beside folders; empty: none.
    std::string previous;
    /// In folders, a file only the second has is a job as well, without a first.
    bool withSecondOnly = false;
    /// In folders, the second is walked for *.msg files to pair; without, `inFolders` finds each job's
    /// second itself.
    bool walkSecond = true;
    /// The output may not be one of the sources, file or folder, under any name (a UsageError).
    bool outputNotASource = false;
    /// A failure is reported for the second file where a job has one (otherwise for the first).
    bool reportSecond = false;
    /// The note when folders give no job, %1 the first folder; none when nullptr.
    const char* noJobsNote = nullptr;
    /// Completes a job found in folders: takes what the command needs, notes what is missing; false
    /// leaves the job out.
    std::function<bool(PairJob& job, Console& console)> inFolders;
};

/// The work of a command on one job, with its progress.
using PairWork = std::function<void(const PairJob& job, const Progress& progress)>;

/// The step every command over two sources takes: finds whether both are files or both folders (see
/// SourcesAreFolders), pairs folders by relative path, plans one job for each pair and runs `work` on
/// each as one batch (see RunBatch), the progress paced by the first file. A source that does not
/// exist fails the command without any job. Returns the exit status. Throws UsageError for sources
/// that do not go together: a file and a folder, an output of folders that is a file or the standard
/// output, a previous version that is a folder beside files or not one beside folders, and with
/// outputNotASource an output that is a source.
int RunPairJobs(const PairRequest& request, Console& console, const PairWork& work);

}  // namespace lexmeld::cli
