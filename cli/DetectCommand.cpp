#include "cli/DetectCommand.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "common/FileReader.h"
#include "common/FileStatus.h"
#include "preprocess/CodePageDetect.h"

namespace lexmeld::cli {

int RunDetect(const std::vector<std::string>& paths, Console& console) {
    const std::vector<std::filesystem::path> files = CollectFiles(paths, console);
    std::uintmax_t largest = 0;
    for (const std::filesystem::path& file : files) {
        largest = std::max(largest, FileSizeOrZero(file));
    }
    console.beginBatch(files.size(), largest);
    for (std::size_t i = 0; i < files.size(); ++i) {
        console.progressFor(i);
        try {
            const CodePageGuess guess = DetectCodePage(ReadWholeFile<std::string>(files[i]));
            char confidence[16];
            std::snprintf(confidence, sizeof confidence, "%.2f", guess.confidence);
            console.out() << files[i].string() << '\t' << GuessName(guess) << '\t'
                          << confidence << '\n';
        } catch (const std::exception& error) {
            console.fail(files[i], error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();
    return console.exitCode();
}

}  // namespace lexmeld::cli
