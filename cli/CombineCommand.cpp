#include "cli/CombineCommand.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "cli/OutputFolders.h"
#include "cli/UsageError.h"
#include "combine/LineBuffer.h"
#include "common/FileStatus.h"

namespace lexmeld::cli {
namespace {

struct CombineJob {
    std::filesystem::path first;
    std::optional<std::filesystem::path> second;
    std::filesystem::path output;
};

void Combine(const CombineJob& job, const CombineOptions& options, const Progress& progress) {
    LineBuffer first;
    LineBuffer second;
    LineBuffer output;
    first.loadFromFile(job.first);
    if (job.second) {
        second.loadFromFile(*job.second);
    }
    CombineBuffers(first, second, output, options, progress);
    std::vector<std::filesystem::path> created;
    try {
        created = CreateFoldersFor(job.output);
        output.saveToFile(job.output);
    } catch (...) {
        RemoveEmptyFolders(created);
        throw;
    }
}

std::vector<CombineJob> FolderJobs(const CombineRequest& request, Console& console) {
    const std::filesystem::path first(request.first);
    const std::filesystem::path second(request.second);
    std::vector<CombineJob> jobs;
    for (const FolderPair& pair : PairFolders(first, second, false, console)) {
        CombineJob job{first / pair.relative, std::nullopt,
                       std::filesystem::path(request.output) / pair.relative};
        if (pair.inSecond) {
            job.second = second / pair.relative;
        } else if (!request.second.empty()) {
            console.note((second / pair.relative).string() + " does not exist; " + job.first.string() +
                         " is paired with itself");
        }
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) {
        console.note("no *.msg files in " + request.first);
    }
    return jobs;
}

}  // namespace

int RunCombine(const CombineRequest& request, Console& console) {
    std::error_code ignored;
    for (const std::string& source : {request.first, request.second}) {
        if (!source.empty() && !std::filesystem::exists(source, ignored)) {
            console.fail(source, "no such file or folder");
        }
    }
    if (console.anyFailed()) {
        return console.exitCode();
    }
    const bool firstIsFolder = std::filesystem::is_directory(request.first, ignored);
    if (!request.second.empty() && std::filesystem::is_directory(request.second, ignored) != firstIsFolder) {
        throw UsageError("FIRST and SECOND must both be files or both be folders");
    }
    std::vector<CombineJob> jobs;
    if (firstIsFolder) {
        if (std::filesystem::exists(request.output, ignored) &&
            !std::filesystem::is_directory(request.output, ignored)) {
            throw UsageError("--output must name a folder when FIRST is a folder");
        }
        jobs = FolderJobs(request, console);
    } else {
        CombineJob job{request.first, std::nullopt, request.output};
        if (!request.second.empty()) {
            job.second = request.second;
        }
        jobs.push_back(std::move(job));
    }

    std::uintmax_t largest = 0;
    for (const CombineJob& job : jobs) {
        largest = std::max(largest, FileSizeOrZero(job.first));
    }
    console.beginBatch(jobs.size(), largest);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        try {
            Combine(jobs[i], request.options, console.progressFor(i));
        } catch (const std::exception& error) {
            console.fail(jobs[i].first, error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();
    return console.exitCode();
}

}  // namespace lexmeld::cli
