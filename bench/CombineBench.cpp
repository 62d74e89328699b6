// Loads two message files, combines them with the default options and saves the result: the whole
// road of one "Combine" press without the window, for timing from outside.
#include <cstdio>
#include <exception>

#include "combine/CombineRun.h"
#include "combine/LineBuffer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FIRST SECOND OUTPUT\n", argv[0]);
        return 2;
    }
    try {
        lexmeld::LineBuffer first;
        lexmeld::LineBuffer second;
        lexmeld::LineBuffer output;
        first.loadFromFile(argv[1]);
        second.loadFromFile(argv[2]);
        lexmeld::CombineBuffers(first, second, output, lexmeld::CombineOptions{});
        output.saveToFile(argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
