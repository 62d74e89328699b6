/*
 * Plans and runs the jobs of a command that works on two sources, either one pair of files or two
 * folders paired by relative path. RunPairJobs first settles whether the sources are files or
 * folders, then checks the output and the previous version, and only then builds the jobs through
 * FileJob or FolderJobs. The jobs go to RunBatch as a parallel list of files, and the index it
 * passes back picks the job for the caller's work.
 */
#include "cli/PairJobs.h"

#include <vector>

#include "cli/Batch.h"
#include "cli/Console.h"
#include "cli/Messages.h"
#include "cli/ResultOutput.h"
#include "cli/UsageError.h"

namespace lexmeld::cli {
namespace {

// Only commands whose first source is ORIGINAL take a previous version of it.
void RequirePreviousOfTheKind(const std::string& previous, bool folders) {
    if (previous.empty()) {
        return;
    }
    // A path that does not exist is not a directory either, so it is refused here. In the file
    // case below, a missing path passes this check.
    if (folders && !std::filesystem::is_directory(previous)) {
        throw UsageError(
            Fill(Tr("%1 is not a folder; --previous names a folder when ORIGINAL is a folder"), {previous}));
    }
    if (!folders && std::filesystem::is_directory(previous)) {
        throw UsageError(Fill(Tr("%1 is a folder; --previous names a file when ORIGINAL is a file"), {previous}));
    }
}

// Empty strings in the request mean "not given" and become empty optionals here, so later code
// tests the optional and not the text. The inFolders callback is not called for this job.
PairJob FileJob(const PairRequest& request) {
    PairJob job;
    job.first = request.first;
    if (!request.second.empty()) {
        job.second = request.second;
    }
    if (!request.previous.empty()) {
        job.previous = request.previous;
    }
    job.output = request.output;
    job.relative = job.first->filename();
    return job;
}

std::vector<PairJob> FolderJobs(const PairRequest& request, Console& console) {
    const std::filesystem::path first(request.first);
    const std::filesystem::path second(request.second);
    const std::filesystem::path previous(request.previous);
    std::vector<PairJob> jobs;
    // With walkSecond off, an empty path stands in for the second folder, so the pairs come from
    // the first alone and the callback has to supply each second file.
    for (const FolderPair& pair :
         PairFolders(first, request.walkSecond ? second : std::filesystem::path(), request.withSecondOnly, console)) {
        PairJob job;
        job.relative = pair.relative;
        if (pair.inFirst) {
            job.first = first / pair.relative;
        }
        if (pair.inSecond) {
            job.second = second / pair.relative;
        }
        if (!request.previous.empty() && std::filesystem::exists(previous / pair.relative)) {
            job.previous = previous / pair.relative;
        }
        if (!request.output.empty()) {
            job.output = std::filesystem::path(request.output) / pair.relative;
        }
        // The callback gets the job by reference before it is stored, so its changes to the output
        // or the second file are kept. Without a callback every pair becomes a job.
        if (!request.inFolders || request.inFolders(job, console)) {
            jobs.push_back(std::move(job));
        }
    }
    // Also reached when pairs were found but the callback turned all of them down.
    if (jobs.empty() && request.noJobsNote != nullptr) {
        console.note(Fill(request.noJobsNote, {request.first}));
    }
    return jobs;
}

}  // namespace

int RunPairJobs(const PairRequest& request, Console& console, const PairWork& work) {
    const std::optional<bool> folders =
        SourcesAreFolders(request.first, request.second, request.output, request.names, console);
    // No answer means that SourcesAreFolders could not go on; the exit code is taken from the
    // console, and no job is planned.
    if (!folders) {
        return console.exitCode();
    }
    // Checked once for all: the output named on the command line may not be a source, file or folder.
    if (request.outputNotASource) {
        if (const std::optional<std::string> refusal =
                OutputIsASource(request.output, {request.first, request.second})) {
            throw UsageError(*refusal);
        }
    }
    RequirePreviousOfTheKind(request.previous, *folders);
    const std::vector<PairJob> jobs = *folders ? FolderJobs(request, console) : std::vector{FileJob(request)};

    std::vector<BatchFile> batch;
    batch.reserve(jobs.size());
    for (const PairJob& job : jobs) {
        // The file named in reports is the preferred one if the job has it, else the other. The
        // dereference below relies on each job having at least one of the two.
        const std::optional<std::filesystem::path>& reported = request.reportSecond ? job.second : job.first;
        const std::optional<std::filesystem::path>& otherwise = request.reportSecond ? job.first : job.second;
        // The first path is the one that paces the progress; it is left empty for a file that only
        // the second folder has.
        batch.push_back({job.first.value_or(std::filesystem::path()), reported ? *reported : *otherwise});
    }
    // batch and jobs were filled in the same order, so index i means the same pair in both.
    return RunBatch(console, batch, [&](std::size_t i, const Progress& progress) { work(jobs[i], progress); });
}

}  // namespace lexmeld::cli
