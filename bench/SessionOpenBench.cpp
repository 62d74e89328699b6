// Opens an original and its translation as a translation session, without a window: what the
// Translate window waits for when it opens a pair. Prints the seconds the opening took, then the
// program's peak resident memory in KiB; bench/window-bench.sh sets the window's figures beside them.
// The journal is kept in JOURNALS.
// Usage: lexmeld-session-open-bench ORIGINAL TRANSLATION JOURNALS
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "translate/TranslationSession.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ORIGINAL TRANSLATION JOURNALS\n", argv[0]);
        return 2;
    }
    try {
        lexmeld::SessionOptions options;
        options.journalFolder = argv[3];
        const auto start = std::chrono::steady_clock::now();
        const lexmeld::TranslationSession session(argv[1], argv[2], options);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (session.size() == 0) {
            std::fprintf(stderr, "%s: the pair has no entries\n", argv[0]);
            return 1;
        }
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("%.3f %ld\n", elapsed.count(), usage.ru_maxrss);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
