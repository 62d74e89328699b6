#include "cli/PreprocessCommand.h"

#include <algorithm>
#include <exception>

#include "cli/Console.h"
#include "cli/FileIo.h"
#include "cli/FileWalk.h"
#include "cli/UsageError.h"
#include "common/Error.h"
#include "preprocess/PreprocessPass.h"

namespace lexmeld::cli {
namespace {

/// The pass run on a copy of `input` beside `output`, which then replaces `output`.
void PreprocessInto(const std::filesystem::path& input, const std::filesystem::path& output,
                    const PreprocessOptions& options, const Progress& progress) {
    ScratchFile copy(output);
    // Owner-only, so that a read-only input still gives a copy the pass may rewrite.
    copy.fillFrom(input, ScratchFile::Permissions::OwnerOnly);
    PreProcessFile(copy.path(), options, progress);
    CopyFileAtomically(copy.path(), output);
}

/// The original kept as FILE.bak before the pass; the backup goes again when the pass fails.
void PreprocessWithBackup(const std::filesystem::path& file, const PreprocessOptions& options,
                          const Progress& progress) {
    std::filesystem::path backup = file;
    backup += ".bak";
    {
        ScratchFile copy(backup);
        copy.fillFrom(file, ScratchFile::Permissions::Source);
        try {
            copy.publishAs(backup);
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
                PreprocessInto(files[i], request.output, request.options, progress);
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
