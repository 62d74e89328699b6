// The checks among the entries of a pair (inconsistent and reused) on two message files, timed in
// the process without the reading of the files: the figure check-bench.sh holds to its goal.
//   lexmeld-consistency-bench ORIGINAL TRANSLATION
// Prints "SECONDS FINDINGS": the best of three runs, each taking the pair in and finding both checks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "common/FileReader.h"
#include "messages/LineBuffer.h"
#include "quality/ConsistencyCheck.h"
#include "quality/FileCodePage.h"

namespace {

lexmeld::CodePage CodePageOf(const lexmeld::LineBuffer& lines) {
    return lexmeld::ChooseCodePage(lines.bytes(), std::nullopt).codePage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lexmeld-consistency-bench ORIGINAL TRANSLATION\n");
        return 2;
    }
    try {
        lexmeld::LineBuffer original;
        lexmeld::LineBuffer translation;
        original.loadFromFile(argv[1]);
        translation.loadFromFile(argv[2]);
        const lexmeld::PairSide first{original, CodePageOf(original)};
        const lexmeld::PairSide second{translation, CodePageOf(translation)};
        lexmeld::CheckSet checks;
        checks.add(lexmeld::Check::Inconsistent);
        checks.add(lexmeld::Check::Reused);
        double best = 0;
        std::size_t findings = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            lexmeld::ConsistencyCheck consistency;
            consistency.add(first, second, argv[2]);
            findings = consistency.findings(checks).size();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = run == 0 ? took.count() : std::min(best, took.count());
        }
        std::printf("%.3f %zu\n", best, findings);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lexmeld-consistency-bench: %s\n", error.what());
        return 1;
    }
}
