/*
 * Holds a file as a table of lines pointing into shared byte blocks, with a list of the lines that
 * continue another. Both constructors that take lines or bytes end by computing that list;
 * replace() avoids computing it again by refusing lines that could alter it.
 */
#include "translate/FileLines.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/Error.h"

namespace lexmeld {

std::string_view BreakBytes(BreakKind kind) {
    switch (kind) {
        case BreakKind::Lf:
            return "\n";
        case BreakKind::Cr:
            return "\r";
        case BreakKind::CrLf:
            return "\r\n";
        case BreakKind::None:
            break;
    }
    return {};
}

FileLines::FileLines(ByteBlock bytes) {
    // The lines point into the string behind the shared pointer, so moving the pointer into
    // m_blocks below leaves them valid. `bytes` must not be null.
    const std::string_view text(*bytes);
    // About one line in every 40 bytes: reserved so that a large file's table rarely moves.
    m_lines.reserve(text.size() / 40 + 1);
    ForEachLine(text, [this, text](const TextLine& line) {
        if (line.length > std::numeric_limits<std::uint32_t>::max()) {
            throw Error(TrText("a line of 4 GiB or more cannot be edited"));
        }
        m_lines.push_back({text.data() + line.start, static_cast<std::uint32_t>(line.length), line.end});
    });
    m_blocks.push_back(std::move(bytes));
    findContinuations();
}

FileLines::FileLines(std::vector<ByteBlock> blocks, LargeVector<LineRef> lines)
    : m_blocks(std::move(blocks)), m_lines(std::move(lines)) {
    findContinuations();
}

// Feeds every line in order, as JoinedLines carries its state from one to the next. The result
// ascends, which the binary search in continuation() needs.
void FileLines::findContinuations() {
    JoinedLines joined;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (joined.next(m_lines[i].bytes(), m_lines[i].kind)) {
            m_continuations.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

bool FileLines::replace(const std::vector<std::pair<std::uint32_t, LineRef>>& lines, ByteBlock block) {
    // All lines are checked before one is changed, so a refusal leaves the table whole. Lengths
    // are compared first, so no first byte is read from an empty line.
    for (const auto& [index, line] : lines) {
        const LineRef& old = m_lines[index];
        if (line.kind != old.kind || (line.length == 0) != (old.length == 0) ||
            (line.length > 0 && line.data[0] != old.data[0])) {
            return false;
        }
    }
    for (const auto& [index, line] : lines) {
        m_lines[index] = line;
    }
    // Earlier blocks stay, since unchanged lines still point into them.
    if (block && !block->empty()) {
        m_blocks.push_back(std::move(block));
    }
    return true;
}

bool FileLines::continuation(std::size_t index) const {
    return std::binary_search(m_continuations.begin(), m_continuations.end(), index);
}

std::uint64_t FileLines::byteCount() const {
    std::uint64_t bytes = 0;
    for (const LineRef& line : m_lines) {
        bytes += line.length + BreakBytes(line.kind).size();
    }
    return bytes;
}

std::string_view FileLines::usualBreak() const {
    for (const LineRef& line : m_lines) {
        if (line.kind != BreakKind::None) {
            return BreakBytes(line.kind);
        }
    }
    return "\r\n";
}

}  // namespace lexmeld
