// Times the translation session on one pair, and the work it is measured against, each in a process
// of its own so that each has its own peak memory:
//   lexmeld-session-bench session ORIGINAL TRANSLATION JOURNALS
//       opens a session (journals kept in JOURNALS), edits a few entries spread over the file and
//       saves; prints the seconds of the opening and of the save, then the peak resident memory in KiB
//   lexmeld-session-bench combine FIRST SECOND OUTPUT
//       loads both files, combines them with the default options and saves: prints its seconds (the
//       loading included, as the opening of a session reads its files too) and the peak memory
//   lexmeld-session-bench pass FILE
//       the preprocessing pass over FILE in place, without a conversion: prints its seconds and the
//       peak memory
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "combine/CombineRun.h"
#include "messages/LineBuffer.h"
#include "preprocess/PreprocessPass.h"
#include "translate/TranslationSession.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakKib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Session(const char* original, const char* translation, const char* journals) {
    lexmeld::SessionOptions options;
    options.journalFolder = journals;
    auto start = Clock::now();
    lexmeld::TranslationSession session(original, translation, options);
    const double open = Since(start);
    // A few edits, spread from the first entry to the last.
    constexpr std::size_t kEdits = 5;
    for (std::size_t e = 0; e < kEdits && session.size() > 0; ++e) {
        const std::size_t index = (session.size() - 1) * e / (kEdits - 1);
        if (!session.entry(index).locked()) {
            session.edit(index, session.entry(index).translation() + " (правка)");
        }
    }
    start = Clock::now();
    session.save();
    const double save = Since(start);
    std::printf("%.3f %.3f %ld\n", open, save, PeakKib());
    return 0;
}

int Combine(const char* first, const char* second, const char* output) {
    const auto start = Clock::now();
    lexmeld::LineBuffer a;
    lexmeld::LineBuffer b;
    lexmeld::LineBuffer result;
    a.loadFromFile(first);
    b.loadFromFile(second);
    lexmeld::CombineBuffers(a, b, result, lexmeld::CombineOptions{});
    result.saveToFile(output);
    std::printf("%.3f %ld\n", Since(start), PeakKib());
    return 0;
}

int Pass(const char* file) {
    const auto start = Clock::now();
    lexmeld::PreProcessFile(file, lexmeld::PreprocessOptions{});
    std::printf("%.3f %ld\n", Since(start), PeakKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "session" && argc == 5) {
            return Session(argv[2], argv[3], argv[4]);
        }
        if (mode == "combine" && argc == 5) {
            return Combine(argv[2], argv[3], argv[4]);
        }
        if (mode == "pass" && argc == 3) {
            return Pass(argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    std::fprintf(
        stderr, "usage: %s session ORIGINAL TRANSLATION JOURNALS | combine FIRST SECOND OUTPUT | pass FILE\n",
        argv[0]);
    return 2;
}
