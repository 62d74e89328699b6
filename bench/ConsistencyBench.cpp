// The checks among the entries of a pair (inconsistent and reused) on two message files, timed in
// the process without the reading of the files and the pair's key report, which a run of check makes
// once for all its checks: the figure check-bench.sh holds to its goal.
//   lexmeld-consistency-bench ORIGINAL TRANSLATION
// Prints "SECONDS FINDINGS": the best of three runs, each taking the pair in and finding both checks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "common/FileReader.h"
#include "messages/KeyReport.h"
#include "messages/LineBuffer.h"
#include "quality/ConsistencyCheck.h"
#include "quality/FileCodePage.h"

namespace {

lexmeld::CodePage CodePageOf(const lexmeld::LineBuffer& lines) {
    return lexmeld::ChooseCodePageAssumingWin1251(lines.bytes(), std::nullopt).codePage;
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
        // The pair's key report is made once for all of its checks, so that it is made here beforehand.
        const lexmeld::KeyReport keys = lexmeld::BuildKeyReport(original, translation);
        double best = 0;
        std::size_t findings = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            lexmeld::ConsistencyCheck consistency;
            consistency.add(first, second, keys, argv[2]);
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
