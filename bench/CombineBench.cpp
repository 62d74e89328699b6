// Loads two message files, combines them with the default options and saves the result: the whole
// road of one "Combine" press without the window, for timing from outside. With --time it prints the
// seconds that the combine and the save took (the loading left out), then the program's peak resident
// memory in KiB.
// Usage: lexmeld-combine-bench [--time] FIRST SECOND OUTPUT
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "combine/CombineRun.h"
#include "messages/LineBuffer.h"

int main(int argc, char** argv) {
    const bool timed = argc > 1 && std::strcmp(argv[1], "--time") == 0;
    char** const files = argv + (timed ? 2 : 1);
    if (argc != (timed ? 5 : 4)) {
        std::fprintf(stderr, "usage: %s [--time] FIRST SECOND OUTPUT\n", argv[0]);
        return 2;
    }
    try {
        lexmeld::LineBuffer first;
        lexmeld::LineBuffer second;
        lexmeld::LineBuffer output;
        first.loadFromFile(files[0]);
        second.loadFromFile(files[1]);
        const auto start = std::chrono::steady_clock::now();
        lexmeld::CombineBuffers(first, second, output, lexmeld::CombineOptions{});
        output.saveToFile(files[2]);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (timed) {
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            std::printf("%.3f %ld\n", elapsed.count(), usage.ru_maxrss);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
