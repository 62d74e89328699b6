#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "messages/KeyMerge.h"
#include "messages/LineBuffer.h"
#include "messages/Side.h"

namespace lexmeld {

/// A key that more than one message line of one source carries.
struct DuplicateKey {
    Side source = Side::First;
    std::string key;
    std::vector<std::size_t> lines;  ///< 1-based line numbers, ascending
    std::size_t winner = 0;          ///< the line a lookup returns (the last of them)
};

/// A key both sources have: the 0-based line a lookup takes in each.
struct PairedKey {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

/// The line a lookup takes for every key (the last message line with it), 0-based: what the checks
/// of a pair read.
struct KeyLookups {
    std::vector<std::uint32_t> firstOnly;   ///< lines of the first, for the keys the second lacks; ascending
    std::vector<std::uint32_t> secondOnly;  ///< lines of the second, for the keys the first lacks; ascending
    std::vector<PairedKey> both;            ///< for the keys of both, by the second's line
};

/// How the keys of two sources relate: the one computation of them that the key report, the
/// duplicate keys of each source and the checks of a pair share. Computed without touching either
/// buffer.
struct KeyReport {
    std::vector<std::string>
        untranslated;                   ///< keys of the first with no line in the second, first-seen order
    std::vector<std::string> obsolete;  ///< keys of the second that the first does not use, first-seen order
    std::vector<DuplicateKey> duplicates;  ///< the first source's, then the second's, by first line
    std::size_t paired = 0;                ///< message lines of the first whose key the second has
    KeyLookups lookups;
};

/// The keys of two sources (keys as ExtractKeyView takes them, of message lines only). Throws
/// lexmeld::Error for a source of 2^32 lines or more.
KeyReport BuildKeyReport(const LineSource& first, const LineSource& second);

inline KeyReport BuildKeyReport(const LineBuffer& first, const LineBuffer& second) {
    return BuildKeyReport(LineSource::of(first), LineSource::of(second));
}

}  // namespace lexmeld
