// Runs the preprocessing pass on one file, for timing from the outside:
//   lexmeld-preprocess-bench FILE [CHOICE]
// CHOICE is the code page choice, 0 to 6 (default 1, DOS866 to WIN1251); every other option is off.

#include <cstdio>
#include <cstring>
#include <string>

#include "common/Error.h"
#include "preprocess/PreprocessPass.h"

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: lexmeld-preprocess-bench FILE [CHOICE]\n"
        "  rewrites FILE in place with the code page choice CHOICE (0 to 6, default 1)\n";
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int choice = 1;
    if (argc == 3) {
        const std::string text = argv[2];
        if (text.size() != 1 || text[0] < '0' || text[0] > '6') {
            std::fprintf(stderr, "lexmeld-preprocess-bench: CHOICE must be 0 to 6, not %s\n", argv[2]);
            return 2;
        }
        choice = text[0] - '0';
    }
    lexmeld::PreprocessOptions options;
    options.codePage = static_cast<lexmeld::CodePageConversion>(choice);
    try {
        lexmeld::PreProcessFile(argv[1], options);
    } catch (const lexmeld::Error& error) {
        std::fprintf(stderr, "lexmeld-preprocess-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
