/*
 * Prints one line to stderr with the seconds since the first call and the current and peak
 * resident memory in MiB, provided LEXMELD_T is set. The first call fixes both the zero time and
 * the switch.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
inline void TT(const char* what) {
    static const auto start = std::chrono::steady_clock::now();
    static const bool on = std::getenv("LEXMELD_T") != nullptr;
    if (!on) return;
    long hwm = 0, rss = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (!std::strncmp(line, "VmHWM:", 6)) hwm = std::atol(line + 6);
            if (!std::strncmp(line, "VmRSS:", 6)) rss = std::atol(line + 6);
        }
        std::fclose(f);
    }
    std::fprintf(stderr, "%8.3f %7ld %7ld %s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), rss / 1024, hwm / 1024, what);
}
