#include "cli/Batch.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "cli/Console.h"
#include "common/FileStatus.h"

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
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            work(i, console.progressFor(i));
        } catch (const std::exception& error) {
            console.fail(files[i].reported, error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();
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
