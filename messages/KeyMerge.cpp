#include "messages/KeyMerge.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "messages/LargeAllocator.h"
#include "messages/MessageKey.h"
#include "common/Error.h"

namespace lexmeld {
namespace {

/// A message line by its key: the key's hash, its first eight bytes (zeros after a shorter key) and
/// where it is in the line, so that keys are told apart without reading the lines again.
struct Entry {
    std::size_t hash;
    std::uint64_t prefix;
    const char* key;
    std::uint32_t length;
    std::uint32_t line;

    std::string_view view() const { return {key, length}; }
};

constexpr std::size_t kPrefix = sizeof(std::uint64_t);

bool SameKey(const Entry& a, const Entry& b) {
    return a.hash == b.hash && a.length == b.length && a.prefix == b.prefix &&
           (a.length <= kPrefix || std::memcmp(a.key + kPrefix, b.key + kPrefix, a.length - kPrefix) == 0);
}

bool Before(const Entry& a, const Entry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
}

/// Sorts entries by hash, then by line: into 256 runs by the top byte of their hashes, swapping each
/// entry straight into its run (256 places written to at a time, which the cache holds), then each run,
/// small enough for the cache, on its own. Quicker than one comparison sort of all the entries of a
/// large file, and without a second copy of them.
void SortByHash(LargeVector<Entry>& entries) {
    constexpr std::size_t kRuns = 256;
    constexpr unsigned kShift = 56;
    const auto runOf = [](const Entry& entry) { return static_cast<std::size_t>(entry.hash >> kShift); };
    if (entries.size() < kRuns * 4) {
        std::sort(entries.begin(), entries.end(), Before);
        return;
    }
    std::vector<std::size_t> starts(kRuns + 1, 0);
    for (const Entry& entry : entries) {
        ++starts[runOf(entry) + 1];
    }
    for (std::size_t run = 1; run <= kRuns; ++run) {
        starts[run] += starts[run - 1];
    }
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t run = 0; run < kRuns; ++run) {
        while (next[run] < starts[run + 1]) {
            Entry& here = entries[next[run]];
            const std::size_t belongs = runOf(here);
            if (belongs == run) {
                ++next[run];
            } else {
                std::swap(here, entries[next[belongs]++]);
            }
        }
    }
    for (std::size_t run = 0; run < kRuns; ++run) {
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(starts[run]),
                  entries.begin() + static_cast<std::ptrdiff_t>(starts[run + 1]), Before);
    }
}

/// The message lines of a buffer by the hash of their key, then by line.
LargeVector<Entry> SortedEntries(const LineSource& source) {
    if (source.count > std::numeric_limits<std::uint32_t>::max()) {
        throw Error(TrText("cannot compare the keys of %1 lines: at most 4294967295 can be",
                           {std::to_string(source.count)}));
    }
    LargeVector<Entry> entries;
    entries.reserve(source.count);
    for (std::size_t i = 0; i < source.count; ++i) {
        const std::string_view line = source.line(i);
        if (IsMessageLine(line)) {
            const std::string_view key = ExtractKeyView(line);
            std::uint64_t prefix = 0;
            if (!key.empty()) {
                std::memcpy(&prefix, key.data(), std::min(key.size(), kPrefix));
            }
            entries.push_back({std::hash<std::string_view>{}(key), prefix, key.data(),
                               static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(i)});
        }
    }
    SortByHash(entries);
    return entries;
}

/// The end of the run of entries from `from` that share its hash.
std::size_t RunEnd(const LargeVector<Entry>& entries, std::size_t from) {
    std::size_t to = from;
    while (to < entries.size() && entries[to].hash == entries[from].hash) {
        ++to;
    }
    return to;
}

constexpr std::uint32_t kTaken = std::numeric_limits<std::uint32_t>::max();

/// Sources of this many lines or more are worth sorting on a thread of their own.
constexpr std::size_t kLargeSource = std::size_t{1} << 16;

/// Moves the lines of `run` whose key is `key`'s into `lines`, marking them taken.
void Take(std::span<Entry> run, const Entry& key, std::vector<std::uint32_t>& lines) {
    lines.clear();
    for (Entry& entry : run) {
        if (entry.line != kTaken && SameKey(entry, key)) {
            lines.push_back(entry.line);
            entry.line = kTaken;
        }
    }
}

}  // namespace

void ForEachKey(const LineSource& first, const LineSource& second,
                const std::function<void(const KeyLines&)>& visit) {
    // Two large sources are sorted side by side.
    LargeVector<Entry> b;
    std::future<LargeVector<Entry>> sorted;
    if (first.count >= kLargeSource && second.count >= kLargeSource) {
        try {
            sorted = std::async(std::launch::async, [&second] { return SortedEntries(second); });
        } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch)
            // Without a thread to spare, one after the other.
        }
    }
    LargeVector<Entry> a = SortedEntries(first);
    b = sorted.valid() ? sorted.get() : SortedEntries(second);
    std::vector<std::uint32_t> firstLines;
    std::vector<std::uint32_t> secondLines;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const std::size_t hash = j == b.size() || (i < a.size() && a[i].hash <= b[j].hash) ? a[i].hash : b[j].hash;
        const std::span<Entry> runA = i < a.size() && a[i].hash == hash
                                          ? std::span<Entry>(a).subspan(i, RunEnd(a, i) - i)
                                          : std::span<Entry>();
        const std::span<Entry> runB = j < b.size() && b[j].hash == hash
                                          ? std::span<Entry>(b).subspan(j, RunEnd(b, j) - j)
                                          : std::span<Entry>();
        // Keys of equal hash nearly always are equal; any that differ form groups of their own.
        for (Entry& entry : runA) {
            if (entry.line != kTaken) {
                const Entry key = entry;
                Take(runA, key, firstLines);
                Take(runB, key, secondLines);
                visit(KeyLines{key.view(), firstLines, secondLines});
            }
        }
        firstLines.clear();
        for (Entry& entry : runB) {
            if (entry.line != kTaken) {
                const Entry key = entry;
                Take(runB, key, secondLines);
                visit(KeyLines{key.view(), firstLines, secondLines});
            }
        }
        i += runA.size();
        j += runB.size();
    }
}

}  // namespace lexmeld
