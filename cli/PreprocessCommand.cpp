#include "cli/PreprocessCommand.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>

#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "cli/UsageError.h"
#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileReader.h"
#include "common/FileStatus.h"
#include "preprocess/PreprocessPass.h"

namespace lexmeld::cli {
namespace {

/// The original kept as FILE.bak before the pass; the backup goes again when the pass fails.
void PreprocessWithBackup(const std::filesystem::path& file, const PreprocessOptions& options,
                          const Progress& progress) {
    std::filesystem::path backup = file;
    backup += ".bak";
    {
        FileReader original(file);
        AtomicFile copy(backup, CommitMode::createOnly());
        copy.takeMetadataFrom(file);
        copy.copyFrom(original);
        try {
            copy.commit();
        } catch (const Error& error) {
            throw Error(std::string("cannot keep the original: ") + error.what());
        }
    }
    try {
        PreProcessFile(file, options, progress);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(backup, ignored);
        throw;
    }
}

}  // namespace

int RunPreprocess(const PreprocessRequest& request, Console& console) {
    if (!request.output.empty()) {
        std::error_code ignored;
        if (request.paths.size() != 1 || std::filesystem::is_directory(request.paths.front(), ignored)) {
            throw UsageError("--output takes exactly one input file, not a folder or several paths");
        }
    }
    const std::vector<std::filesystem::path> files = CollectFiles(request.paths, console);
    std::uintmax_t largest = 0;
    for (const std::filesystem::path& file : files) {
        largest = std::max(largest, FileSizeOrZero(file));
    }
    console.beginBatch(files.size(), largest);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Progress progress = console.progressFor(i);
        try {
            if (!request.output.empty()) {
                PreProcessFileTo(files[i], request.output, request.options, progress);
            } else if (request.backup) {
                PreprocessWithBackup(files[i], request.options, progress);
            } else {
                PreProcessFile(files[i], request.options, progress);
            }
        } catch (const std::exception& error) {
            console.fail(files[i], error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();
    return console.exitCode();
}

}  // namespace lexmeld::cli
