#include "combine/KeyReport.h"

#include "combine/KeyIndex.h"
#include "combine/MessageKey.h"

namespace lexmeld {
namespace {

/// The distinct keys of one source. A key is known by the index of its last line, which is what
/// its index gives back for it.
struct SourceKeys {
    std::vector<std::size_t> firstLines;  ///< the first line of each key, in order
    std::vector<std::size_t> counts;      ///< message lines per key, at the key's last line
};

SourceKeys CollectKeys(const LineBuffer& buffer, const KeyIndex& index) {
    SourceKeys keys;
    keys.counts.assign(buffer.count(), 0);
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        const std::string_view line = buffer.line(i);
        if (!IsMessageLine(line)) {
            continue;
        }
        if (keys.counts[index.find(ExtractKeyView(line)).index]++ == 0) {
            keys.firstLines.push_back(i);
        }
    }
    return keys;
}

void AddDuplicates(int source, const LineBuffer& buffer, const KeyIndex& index, const SourceKeys& keys,
                   std::vector<DuplicateKey>& out) {
    const std::size_t begin = out.size();
    // For the last line of each repeated key: its place in `out` after `begin`, plus one.
    std::vector<std::size_t> place(buffer.count(), 0);
    for (const std::size_t firstLine : keys.firstLines) {
        const std::string_view key = ExtractKeyView(buffer.line(firstLine));
        const std::size_t last = index.find(key).index;
        if (keys.counts[last] > 1) {
            out.push_back(
                DuplicateKey{.source = source, .key = std::string(key), .lines = {}, .winner = last + 1});
            out.back().lines.reserve(keys.counts[last]);
            place[last] = out.size() - begin;
        }
    }
    if (out.size() == begin) {
        return;
    }
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        const std::string_view line = buffer.line(i);
        if (!IsMessageLine(line)) {
            continue;
        }
        const std::size_t at = place[index.find(ExtractKeyView(line)).index];
        if (at != 0) {
            out[begin + at - 1].lines.push_back(i + 1);
        }
    }
}

}  // namespace

KeyReport BuildKeyReport(const LineBuffer& first, const LineBuffer& second) {
    const KeyIndex firstIndex(first);
    const KeyIndex secondIndex(second);
    const SourceKeys firstKeys = CollectKeys(first, firstIndex);
    const SourceKeys secondKeys = CollectKeys(second, secondIndex);

    KeyReport report;
    for (const std::size_t line : firstKeys.firstLines) {
        const std::string_view key = ExtractKeyView(first.line(line));
        if (secondIndex.find(key).index == KeyIndex::npos) {
            report.untranslated.emplace_back(key);
        } else {
            report.paired += firstKeys.counts[firstIndex.find(key).index];
        }
    }
    for (const std::size_t line : secondKeys.firstLines) {
        const std::string_view key = ExtractKeyView(second.line(line));
        if (firstIndex.find(key).index == KeyIndex::npos) {
            report.obsolete.emplace_back(key);
        }
    }
    AddDuplicates(1, first, firstIndex, firstKeys, report.duplicates);
    AddDuplicates(2, second, secondIndex, secondKeys, report.duplicates);
    return report;
}

}  // namespace lexmeld
