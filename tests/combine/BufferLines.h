/*
 * Converts between lists of strings and LineBuffer, so that tests can write sources and expected
 * results as plain lists.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combine/LineBuffer.h"

namespace lexmeld::testing {

using Lines = std::vector<std::string>;

// An empty list gives a buffer without lines, while {""} gives one empty line; combining treats
// the two differently.
inline LineBuffer MakeBuffer(const Lines& lines) {
    LineBuffer buffer;
    for (const std::string& line : lines) {
        buffer.add(line);
    }
    return buffer;
}

inline Lines LinesOf(const LineBuffer& buffer) {
    Lines lines;
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        lines.emplace_back(buffer.line(i));
    }
    return lines;
}

/// Every line followed by CR LF: the bytes a saved buffer holds.
inline std::string SavedBytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace lexmeld::testing
