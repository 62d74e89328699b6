/*
 * Runs work over a list of files one at a time, so that a file that fails costs one reported line
 * and not the whole run. BatchOf turns plain paths into the list and RunBatch walks it, telling
 * the console when the batch begins, when a file is over and when the batch ends. The done flags,
 * one per file, sort the files for the report after a signal.
 */
#include "cli/Batch.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "common/FileStatus.h"
#include "common/Interrupt.h"

namespace lexmeld::cli {

int RunBatch(Console& console, const std::vector<BatchFile>& files,
             const std::function<void(std::size_t index, const Progress& progress)>& work) {
    std::uintmax_t largest = 0;
    for (const BatchFile& file : files) {
        if (!file.measured.empty()) {
            largest = std::max(largest, FileSizeOrZero(file.measured));
        }
    }
    console.beginBatch(files.size(), largest);
    std::vector<bool> done(files.size(), false);
    for (std::size_t i = 0; i < files.size() && !Interrupted(); ++i) {
        try {
            work(i, console.progressFor(i));
            done[i] = true;
        } catch (const std::exception& error) {
            // Asked before the error is put down to this file, because output that cannot be
            // written is no fault of the file.
            if (console.outputFailed()) {
                throw;
            }
            if (Interrupted()) {
                // The signal cut the file short, and the file layer left it as it was.
                break;
            }
            console.fail(files[i].reported, ReasonOf(error));
        }
        console.fileDone(i);
    }
    console.endBatch();
    // Also reached when the signal came during the last file and that file was finished: then
    // `left` is empty, yet the stop is still reported.
    if (Interrupted()) {
        std::vector<std::filesystem::path> finished;
        std::vector<std::filesystem::path> left;
        for (std::size_t i = 0; i < files.size(); ++i) {
            (done[i] ? finished : left).push_back(files[i].reported);
        }
        console.stopped(InterruptSignal(), finished, left);
        return ExitAfterSignal(InterruptSignal());
    }
    return console.exitCode();
}

std::vector<BatchFile> BatchOf(const std::vector<std::filesystem::path>& files) {
    std::vector<BatchFile> batch;
    batch.reserve(files.size());
    for (const std::filesystem::path& file : files) {
        batch.push_back({file, file});
    }
    return batch;
}

}  // namespace lexmeld::cli
