#include "messages/KeyMerge.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "messages/LargeAllocator.h"
#include "messages/MessageKey.h"
#include "common/Error.h"

namespace lexmeld {
namespace {

struct Entry {
    std::size_t hash;
    std::uint32_t line;
};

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
            entries.push_back({std::hash<std::string_view>{}(ExtractKeyView(line)), static_cast<std::uint32_t>(i)});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.hash != b.hash ? a.hash < b.hash : a.line < b.line; });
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

/// Moves the lines of `run` whose key is `key` into `lines`, marking them taken.
void Take(const LineSource& source, std::span<Entry> run, std::string_view key,
          std::vector<std::uint32_t>& lines) {
    lines.clear();
    for (Entry& entry : run) {
        if (entry.line != kTaken && ExtractKeyView(source.line(entry.line)) == key) {
            lines.push_back(entry.line);
            entry.line = kTaken;
        }
    }
}

}  // namespace

void ForEachKey(const LineSource& first, const LineSource& second,
                const std::function<void(const KeyLines&)>& visit) {
    LargeVector<Entry> a = SortedEntries(first);
    LargeVector<Entry> b = SortedEntries(second);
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
                const std::string_view key = ExtractKeyView(first.line(entry.line));
                Take(first, runA, key, firstLines);
                Take(second, runB, key, secondLines);
                visit(KeyLines{key, firstLines, secondLines});
            }
        }
        firstLines.clear();
        for (Entry& entry : runB) {
            if (entry.line != kTaken) {
                const std::string_view key = ExtractKeyView(second.line(entry.line));
                Take(second, runB, key, secondLines);
                visit(KeyLines{key, firstLines, secondLines});
            }
        }
        i += runA.size();
        j += runB.size();
    }
}

}  // namespace lexmeld
