#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "messages/LineBuffer.h"

namespace lexmeld {

/// Lines to take keys from: how many there are, and each by its 0-based index. The views must stay
/// valid while the lines are in use.
struct LineSource {
    std::size_t count = 0;
    std::function<std::string_view(std::size_t)> line;

    static LineSource of(const LineBuffer& buffer) {
        return {buffer.count(), [&buffer](std::size_t i) { return buffer.line(i); }};
    }
};

/// One key and the message lines that carry it in each of two sources.
struct KeyLines {
    std::string_view key;                  ///< a view into a line of either source
    std::span<const std::uint32_t> first;  ///< 0-based lines of the first source, ascending; may be none
    std::span<const std::uint32_t> second;
};

/// Calls `visit` once for every key that a message line of either source carries (keys as
/// ExtractKeyView takes them), in no particular order. The spans are valid during the call only.
///
/// Works by sorting the hashes of the keys of each source and walking both lists side by side: about
/// 32 bytes per line while it runs. Each line is read once, in order; a key of more than 8 bytes is
/// read once more out of order where another has its hash.
/// Throws lexmeld::Error for a source of 2^32 lines or more.
void ForEachKey(const LineSource& first, const LineSource& second,
                const std::function<void(const KeyLines&)>& visit);

inline void ForEachKey(const LineBuffer& first, const LineBuffer& second,
                       const std::function<void(const KeyLines&)>& visit) {
    ForEachKey(LineSource::of(first), LineSource::of(second), visit);
}

}  // namespace lexmeld
