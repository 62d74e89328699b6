/*
 * Sums up what a conversion does to the 256 byte values as ranges and runs instead of single
 * bytes. RepairChanges fills a table by asking ConvertByte, ChangesOf takes a ready code page
 * table, and both leave the merging to ChangedRuns. ChangesOf lists the letters apart, through
 * RangesOf, and has ChangedRuns skip them.
 */
#include "preprocess/ByteChanges.h"

#include <algorithm>

#include "common/CodePage.h"

namespace lexmeld {

std::vector<ByteRange> RangesOf(std::span<const std::uint8_t> ascending) {
    std::vector<ByteRange> ranges;
    for (const std::uint8_t byte : ascending) {
        // The sum is an int, so 255 + 1 matches no byte. The bytes 1, 2, 3, 7 give 1-3 and 7-7.
        if (!ranges.empty() && ranges.back().last + 1 == byte) {
            ranges.back().last = byte;
        } else {
            ranges.push_back({byte, byte});
        }
    }
    return ranges;
}

std::vector<ByteRun> ChangedRuns(const CodePageTableData& table, const std::array<bool, 256>& skip) {
    std::vector<ByteRun> runs;
    for (std::size_t b = 0; b < table.size(); ++b) {
        if (table[b] == b || skip[b]) {
            continue;
        }
        const auto from = static_cast<std::uint8_t>(b);
        if (!runs.empty()) {
            ByteRun& last = runs.back();
            // Both sides must go on without a gap; a skipped or unchanged byte ends the run, as
            // `from + count` then falls short of `b`.
            if (last.from + last.count == b && last.to + last.count == table[b]) {
                ++last.count;
                continue;
            }
        }
        runs.push_back({from, table[b], 1});
    }
    return runs;
}

std::vector<ByteRun> RepairChanges(const PreprocessOptions& options) {
    PreprocessOptions repairs = options;
    // With Replace off, ConvertByte reads no field and so cannot throw here.
    repairs.replace = false;
    repairs.codePage = CodePageConversion::None;
    CodePageTableData table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        table[b] = ConvertByte(static_cast<std::uint8_t>(b), repairs);
    }
    return ChangedRuns(table);
}

ConversionChanges ChangesOf(CodePageConversion conversion) {
    const CodePageTableData* table = CodePageTable(conversion);
    const std::optional<ConversionCodePages> codePages = CodePagesOf(conversion);
    if (table == nullptr || !codePages) {
        return {};
    }
    std::array<bool, 256> isLetter{};
    std::vector<std::uint8_t> letters;
    std::vector<std::uint8_t> targets;
    for (const std::uint8_t byte : LettersOf(codePages->from)) {
        isLetter[byte] = true;
        if ((*table)[byte] != byte) {
            letters.push_back(byte);
            targets.push_back((*table)[byte]);
        }
    }
    // Each list is sorted on its own for RangesOf, so the two results do not pair up by index.
    std::sort(letters.begin(), letters.end());
    std::sort(targets.begin(), targets.end());
    return {RangesOf(letters), RangesOf(targets), ChangedRuns(*table, isLetter)};
}

}  // namespace lexmeld
