#include "translate/FileLines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "common/Error.h"

namespace lexmeld {
namespace {

/// The first CR and the first LF at or after a place, each found with memchr and kept until passed.
class BreakFinder {
public:
    explicit BreakFinder(std::string_view text) : m_text(text), m_cr(find('\r', 0)), m_lf(find('\n', 0)) {}

    /// The first break at or after `from`, or the text's size when there is none.
    std::size_t next(std::size_t from) {
        if (m_cr < from) {
            m_cr = find('\r', from);
        }
        if (m_lf < from) {
            m_lf = find('\n', from);
        }
        return std::min(m_cr, m_lf);
    }

private:
    std::size_t find(char c, std::size_t from) const {
        const void* hit = std::memchr(m_text.data() + from, c, m_text.size() - from);
        return hit == nullptr ? m_text.size()
                              : static_cast<std::size_t>(static_cast<const char*>(hit) - m_text.data());
    }

    std::string_view m_text;
    std::size_t m_cr;
    std::size_t m_lf;
};

}  // namespace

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
    const std::string_view text(*bytes);
    // About one line in every 40 bytes: reserved so that a large file's table rarely moves.
    m_lines.reserve(text.size() / 40 + 1);
    BreakFinder breaks(text);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = breaks.next(start);
        if (end - start > std::numeric_limits<std::uint32_t>::max()) {
            throw Error(TrText("a line of 4 GiB or more cannot be edited"));
        }
        LineRef line{text.data() + start, static_cast<std::uint32_t>(end - start), BreakKind::None};
        if (end < text.size()) {
            line.kind = text[end] == '\n'                                ? BreakKind::Lf
                        : end + 1 < text.size() && text[end + 1] == '\n' ? BreakKind::CrLf
                                                                         : BreakKind::Cr;
        }
        m_lines.push_back(line);
        start = end + BreakBytes(line.kind).size();
        if (line.kind == BreakKind::None) {
            break;
        }
    }
    m_blocks.push_back(std::move(bytes));
    findContinuations();
}

FileLines::FileLines(std::vector<ByteBlock> blocks, LargeVector<LineRef> lines)
    : m_blocks(std::move(blocks)), m_lines(std::move(lines)) {
    findContinuations();
}

void FileLines::findContinuations() {
    // The rule of NextJoinedLine, line by line: a CR at the head of the pass's loop takes the byte
    // after it (after the LF of a CR LF) as the byte that follows the break, and a CR taken so never
    // starts a break itself; a blank taken after a CR LF joins its line to the line above.
    bool taken = false;  // the first byte of this line is taken as the byte after a break
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineRef& line = m_lines[i];
        bool nextTaken = false;
        const bool breakStarts =
            !(taken && line.length == 0 && (line.kind == BreakKind::Cr || line.kind == BreakKind::CrLf));
        if (breakStarts && line.kind == BreakKind::CrLf && i + 1 < m_lines.size()) {
            const LineRef& next = m_lines[i + 1];
            if (next.length > 0 && next.data[0] == ' ') {
                m_continuations.push_back(static_cast<std::uint32_t>(i + 1));
            } else {
                nextTaken = true;
            }
        } else if (breakStarts && line.kind == BreakKind::Cr) {
            nextTaken = true;
        }
        taken = nextTaken;
    }
}

bool FileLines::replace(const std::vector<std::pair<std::uint32_t, LineRef>>& lines, ByteBlock block) {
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
