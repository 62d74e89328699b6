/*
 * Compares the keys of two sources: which lack a partner, which are repeated and how many lines
 * are paired. BuildKeyReport sorts the keys into lists as ForEachKey hands them over with their
 * lines in both sources, and puts the lists in line order only after the walk.
 */
#include "combine/KeyReport.h"

#include <algorithm>
#include <utility>

#include "messages/KeyMerge.h"

namespace lexmeld {
namespace {

/// A key with the line it is first seen on, for putting keys in the order they are first seen.
struct SeenKey {
    std::size_t line;
    std::string key;
};

std::vector<std::string> InOrderSeen(std::vector<SeenKey> seen) {
    // The keys of one call come from the same source, where a line carries one key, so no two
    // compare equal and an unstable sort will do.
    std::sort(seen.begin(), seen.end(), [](const SeenKey& a, const SeenKey& b) { return a.line < b.line; });
    std::vector<std::string> keys;
    keys.reserve(seen.size());
    for (SeenKey& entry : seen) {
        keys.push_back(std::move(entry.key));
    }
    return keys;
}

DuplicateKey Duplicate(int source, std::string_view key, std::span<const std::uint32_t> lines) {
    DuplicateKey duplicate{.source = source, .key = std::string(key), .lines = {}, .winner = lines.back() + 1u};
    duplicate.lines.reserve(lines.size());
    for (const std::uint32_t line : lines) {
        duplicate.lines.push_back(line + 1u);
    }
    return duplicate;
}

void AppendByFirstLine(std::vector<DuplicateKey> found, std::vector<DuplicateKey>& out) {
    std::sort(found.begin(), found.end(),
              [](const DuplicateKey& a, const DuplicateKey& b) { return a.lines.front() < b.lines.front(); });
    std::move(found.begin(), found.end(), std::back_inserter(out));
}

}  // namespace

KeyReport BuildKeyReport(const LineBuffer& first, const LineBuffer& second) {
    KeyReport report;
    std::vector<SeenKey> untranslated;
    std::vector<SeenKey> obsolete;
    std::vector<DuplicateKey> firstDuplicates;
    std::vector<DuplicateKey> secondDuplicates;
    ForEachKey(first, second, [&](const KeyLines& key) {
        if (key.first.empty()) {
            obsolete.push_back({key.second.front(), std::string(key.key)});
        } else if (key.second.empty()) {
            untranslated.push_back({key.first.front(), std::string(key.key)});
        } else {
            // Counts lines, not keys: a key on 3 lines of the first source and 1 of the second
            // adds 3.
            report.paired += key.first.size();
        }
        if (key.first.size() > 1) {
            firstDuplicates.push_back(Duplicate(1, key.key, key.first));
        }
        if (key.second.size() > 1) {
            secondDuplicates.push_back(Duplicate(2, key.key, key.second));
        }
    });
    report.untranslated = InOrderSeen(std::move(untranslated));
    report.obsolete = InOrderSeen(std::move(obsolete));
    // Each source is sorted by itself, so the first one's duplicates stay ahead of the second's
    // whatever their lines.
    AppendByFirstLine(std::move(firstDuplicates), report.duplicates);
    AppendByFirstLine(std::move(secondDuplicates), report.duplicates);
    return report;
}

}  // namespace lexmeld
