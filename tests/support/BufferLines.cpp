/*
 * Turns lists of lines into buffers and back, and builds the bytes to expect of a save from the
 * list alone, without using LineBuffer.
 */
#include "tests/support/BufferLines.h"

namespace lexmeld::testing {

LineBuffer MakeBuffer(const Lines& lines) {
    LineBuffer buffer;
    for (const std::string& line : lines) {
        buffer.add(line);
    }
    return buffer;
}

Lines LinesOf(const LineBuffer& buffer) {
    Lines lines;
    lines.reserve(buffer.count());
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        lines.emplace_back(buffer.line(i));
    }
    return lines;
}

std::string SavedBytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        // The last line gets its break too: "a" and "" give 5 bytes.
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace lexmeld::testing
