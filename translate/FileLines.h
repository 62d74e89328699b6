#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/LargeAllocator.h"
#include "messages/LineBreakRule.h"

namespace lexmeld {

/// How a line ends: "\r\n", "\n", "\r", or not at all (a last line without a break).
using BreakKind = LineEnd;

/// The bytes of a break of that kind.
std::string_view BreakBytes(BreakKind kind);

/// One line: where its bytes are, how many there are, and how it ends. The break's bytes follow the
/// line's bytes in memory.
struct LineRef {
    const char* data = nullptr;
    std::uint32_t length = 0;
    BreakKind kind = BreakKind::None;

    std::string_view bytes() const { return {data, length}; }
    /// The line with its break.
    std::string_view whole() const { return {data, length + BreakBytes(kind).size()}; }
};

/// The bytes a file's lines are held in, shared by the files made from one another (a saved file
/// keeps the lines it did not change where they were).
using ByteBlock = std::shared_ptr<const LargeString>;

/// A file cut into lines that joined give back its bytes exactly. Lines end at CR LF, a lone LF or a
/// lone CR, as a LineBuffer cuts them. Each line costs a few bytes beside its own: the bytes are held
/// once, in blocks the lines point into.
class FileLines {
public:
    FileLines() = default;
    /// Cuts `bytes`, which it holds from now on. Throws lexmeld::Error for a line of 4 GiB or more.
    explicit FileLines(ByteBlock bytes);
    /// The lines `lines`, whose bytes are in `blocks`.
    FileLines(std::vector<ByteBlock> blocks, LargeVector<LineRef> lines);

    std::size_t count() const { return m_lines.size(); }
    /// Line `index` without its break.
    std::string_view operator[](std::size_t index) const { return m_lines[index].bytes(); }
    const LineRef& ref(std::size_t index) const { return m_lines[index]; }
    std::string_view lineBreak(std::size_t index) const { return BreakBytes(m_lines[index].kind); }
    const std::vector<ByteBlock>& blocks() const { return m_blocks; }
    /// The bytes of every line with its break, in order.
    std::uint64_t byteCount() const;

    /// This line continues the line above: the preprocessing pass joins it to that one, as it drops
    /// the CR LF before a blank (see JoinedLines).
    bool continuation(std::size_t index) const;
    /// The next line continues this one.
    bool continued(std::size_t index) const { return continuation(index + 1); }
    /// The lines that continue the line above, ascending.
    const std::vector<std::uint32_t>& continuations() const { return m_continuations; }

    /// Puts each of `lines` in place of the line its number names, their bytes held by `block`, and
    /// returns true; returns false, changing nothing, when one of them could change which lines
    /// continue another (it starts with another byte, is empty where its line is not, or ends
    /// with another break).
    bool replace(const std::vector<std::pair<std::uint32_t, LineRef>>& lines, ByteBlock block);

    /// The break most lines end with: the first one found, else CR LF.
    std::string_view usualBreak() const;

private:
    void findContinuations();

    std::vector<ByteBlock> m_blocks;
    LargeVector<LineRef> m_lines;
    std::vector<std::uint32_t> m_continuations;
};

}  // namespace lexmeld
