#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "preprocess/ByteConversion.h"
#include "preprocess/CodePageTables.h"

namespace lexmeld {

/// Consecutive byte values, from `first` to `last`.
struct ByteRange {
    std::uint8_t first = 0;
    std::uint8_t last = 0;

    bool operator==(const ByteRange&) const = default;
};

/// The bytes `from` to `from + count - 1` that become `to` to `to + count - 1`.
struct ByteRun {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::size_t count = 1;

    bool operator==(const ByteRun&) const = default;
};

/// What a code page conversion changes: the bytes of the Russian letters of its source code page,
/// which become the bytes of the same letters in its target, and every other byte it changes.
struct ConversionChanges {
    std::vector<ByteRange> letters;        ///< the source's letter bytes that change, ascending
    std::vector<ByteRange> targetLetters;  ///< the bytes they become, ascending
    std::vector<ByteRun> others;           ///< the other bytes that change, ascending
};

/// An ascending list of bytes as ranges of consecutive values.
std::vector<ByteRange> RangesOf(std::span<const std::uint8_t> ascending);

/// The bytes `table` changes, ascending, each run as long as both the bytes and what they become are
/// consecutive. Bytes for which `skip` is true are left out.
std::vector<ByteRun> ChangedRuns(const CodePageTableData& table, const std::array<bool, 256>& skip = {});

/// The bytes the byte repairs of `options` change together, as ChangedRuns gives them; the replacement
/// and the code page conversion are left out.
std::vector<ByteRun> RepairChanges(const PreprocessOptions& options);

/// What `conversion` changes; nothing for None.
ConversionChanges ChangesOf(CodePageConversion conversion);

}  // namespace lexmeld
