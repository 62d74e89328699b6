/*
 * Sorts the keys of two sources into shared, one-sided and repeated ones in a single walk over the
 * merged keys. BuildKeyReport files each key as ForEachKey hands it over, then puts every list in
 * line order, so the result does not hang on the order of the visits. Lines stay 0-based in the
 * lookups and become 1-based in the duplicates.
 */
#include "messages/KeyReport.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace lexmeld {
namespace {

/// A key with the line it is first seen on, for putting keys in the order they are first seen.
struct SeenKey {
    std::size_t line;
    std::string key;
};

std::vector<std::string> InOrderSeen(std::vector<SeenKey> seen) {
    // A line carries one key, so no two entries tie and the unstable sort still gives one fixed
    // order.
    std::sort(seen.begin(), seen.end(), [](const SeenKey& a, const SeenKey& b) { return a.line < b.line; });
    std::vector<std::string> keys;
    keys.reserve(seen.size());
    for (SeenKey& entry : seen) {
        keys.push_back(std::move(entry.key));
    }
    return keys;
}

// Needs at least one line, since the last one becomes the winner. Lines {2, 5} give lines {3, 6}
// and winner 6.
DuplicateKey Duplicate(Side source, std::string_view key, std::span<const std::uint32_t> lines) {
    DuplicateKey duplicate{
        .source = source, .key = std::string(key), .lines = {}, .winner = lines.back() + 1u};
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

/// Puts the keys of both in the order of the second's lines, each line being the lookup's of one key
/// only: by placing each at its line.
void InSecondsOrder(std::vector<PairedKey>& both, std::size_t secondLines) {
    // Marks a line that is no key's lookup. No real index reaches this value, as sources of 2^32
    // lines or more are refused.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> firstAt(secondLines, kNone);
    for (const PairedKey& key : both) {
        firstAt[key.second] = key.first;
    }
    std::size_t placed = 0;
    for (std::size_t line = 0; line < secondLines; ++line) {
        if (firstAt[line] != kNone) {
            // Overwriting in place loses nothing, since firstAt already holds every pair: {4,2},
            // {0,0} over 3 lines become {0,0}, {4,2}.
            both[placed++] = {firstAt[line], static_cast<std::uint32_t>(line)};
        }
    }
}

}  // namespace

KeyReport BuildKeyReport(const LineSource& first, const LineSource& second) {
    KeyReport report;
    std::vector<SeenKey> untranslated;
    std::vector<SeenKey> obsolete;
    std::vector<DuplicateKey> firstDuplicates;
    std::vector<DuplicateKey> secondDuplicates;
    KeyLookups& lookups = report.lookups;
    lookups.both.reserve(std::min(first.count, second.count));
    ForEachKey(first, second, [&](const KeyLines& key) {
        if (key.first.empty()) {
            obsolete.push_back({key.second.front(), std::string(key.key)});
            lookups.secondOnly.push_back(key.second.back());
        } else if (key.second.empty()) {
            untranslated.push_back({key.first.front(), std::string(key.key)});
            lookups.firstOnly.push_back(key.first.back());
        } else {
            // Counts lines, not keys: a key on two lines of the first adds 2 here but one entry to
            // both.
            report.paired += key.first.size();
            lookups.both.push_back({key.first.back(), key.second.back()});
        }
        if (key.first.size() > 1) {
            firstDuplicates.push_back(Duplicate(Side::First, key.key, key.first));
        }
        if (key.second.size() > 1) {
            secondDuplicates.push_back(Duplicate(Side::Second, key.key, key.second));
        }
    });
    report.untranslated = InOrderSeen(std::move(untranslated));
    report.obsolete = InOrderSeen(std::move(obsolete));
    AppendByFirstLine(std::move(firstDuplicates), report.duplicates);
    AppendByFirstLine(std::move(secondDuplicates), report.duplicates);
    std::sort(lookups.firstOnly.begin(), lookups.firstOnly.end());
    std::sort(lookups.secondOnly.begin(), lookups.secondOnly.end());
    InSecondsOrder(lookups.both, second.count);
    return report;
}

}  // namespace lexmeld
