// Runs the preprocessing pass on one file, for timing from the outside:
//   lexmeld-preprocess-bench [--path NAME] FILE [CHOICE]
//   lexmeld-preprocess-bench --paths
// CHOICE is the code page choice, 0 to 6 (default 1, DOS866 to WIN1251); every other option is off.
// NAME is the way of converting runs of bytes (default: the fastest this machine runs).

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "preprocess/PreprocessPass.h"
#include "preprocess/RunConversion.h"

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: lexmeld-preprocess-bench [--path NAME] FILE [CHOICE]\n"
        "       lexmeld-preprocess-bench --paths\n"
        "  rewrites FILE in place with the code page choice CHOICE (0 to 6, default 1)\n"
        "  --path NAME  converts runs of bytes the way NAME (portable, avx2 or avx512; default: the\n"
        "               fastest this machine runs)\n"
        "  --paths      prints the ways this machine runs, one a line, the fastest last\n";
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--paths") {
        for (const lexmeld::RunPath path : lexmeld::AvailableRunPaths()) {
            std::printf("%s\n", std::string(lexmeld::RunPathName(path)).c_str());
        }
        return 0;
    }
    lexmeld::PassTuning tuning;
    if (args.size() >= 2 && args[0] == "--path") {
        const std::optional<lexmeld::RunPath> path = lexmeld::RunPathNamed(args[1]);
        const auto convert = path ? lexmeld::RunConverterFor(*path) : std::nullopt;
        if (!convert) {
            std::fprintf(stderr, "lexmeld-preprocess-bench: no path %s on this machine (see --paths)\n",
                         args[1].c_str());
            return 2;
        }
        tuning.convert = *convert;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int choice = 1;
    if (args.size() == 2) {
        const std::string& text = args[1];
        if (text.size() != 1 || text[0] < '0' || text[0] > '6') {
            std::fprintf(stderr, "lexmeld-preprocess-bench: CHOICE must be 0 to 6, not %s\n", text.c_str());
            return 2;
        }
        choice = text[0] - '0';
    }
    lexmeld::PreprocessOptions options;
    options.codePage = static_cast<lexmeld::CodePageConversion>(choice);
    try {
        lexmeld::PreProcessFile(args[0], options, {}, {}, tuning);
    } catch (const lexmeld::Error& error) {
        std::fprintf(stderr, "lexmeld-preprocess-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
