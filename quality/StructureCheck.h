#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "messages/KeyReport.h"
#include "messages/LargeAllocator.h"
#include "messages/LineBreakRule.h"
#include "quality/Check.h"
#include "quality/FileCodePage.h"
#include "quality/Finding.h"

namespace lexmeld {

/// The findings of the structure checks in `checks` (shape, continuation, linebreak, key, duplicate,
/// codepage, control, trailing; others are left out) on the whole bytes of one file, which is
/// `side` of the run. Lines are divided as LineBuffer divides them (at CR LF, a lone LF or a lone
/// CR) and numbered from 1. Findings come in line order.
std::vector<Finding> CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks,
                                    Side side);

/// The duplicate findings of one file of a pair, from the pair's key report: one on every line of a key
/// that more than one message line of `side` carries, unless the line a lookup takes for it carries no
/// key in braces (see CarriesKey). `lines` are the file's, as the report was made from. In no
/// particular order.
void CheckDuplicates(const KeyReport& keys, Side side, const LineSource& lines, const FindingSink& sink);

/// CheckStructure that hands each finding to `sink` as it is found, in no particular order, and keeps
/// none.
void CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks, Side side,
                    const FindingSink& sink);

/// The structure checks of one file in pieces, which may run on several threads at once: the findings of
/// the file are those of checkLines on every piece of its lines, then those of checkFile. What the run
/// is made from must outlive it.
class StructureRun {
public:
    /// Divides `bytes` into lines as CheckStructure does.
    StructureRun(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks, Side side);

    std::size_t lineCount() const { return m_lines.size(); }
    /// The first line from `line` on that preprocessing does not join to the line above (lineCount()
    /// when there is none): where a piece of lines may begin.
    std::size_t pieceStart(std::size_t line) const;
    /// The findings on the lines from `from` to `to` (each where a piece may begin, see pieceStart) of
    /// every check in the set but duplicate, in line order.
    void checkLines(std::size_t from, std::size_t to, const FindingSink& sink) const;
    /// The findings about the file as a whole: its duplicate keys, from the key report of its pair (or
    /// with nullptr from one of its own), then a named code page that the text overrules.
    void checkFile(const KeyReport* keys, const FindingSink& sink) const;

private:
    TextLine lineAt(std::size_t i) const;
    bool isJoined(std::size_t i) const;
    std::string_view text(std::size_t i) const;
    /// The key of the message line that line `i` belongs to; empty for a line that carries none.
    std::string_view keyOf(std::size_t i) const;
    void add(Check check, std::size_t index, std::string_view key, Text message,
             const FindingSink& sink) const;
    void checkBytes(std::size_t i, std::string_view line, const FindingSink& sink) const;
    void checkControl(std::size_t i, std::string_view line, const FindingSink& sink) const;
    void checkLogicalLine(std::size_t i, std::string_view line, const FindingSink& sink) const;
    void addOverruled(CodePage named, const FindingSink& sink) const;

    std::string_view m_bytes;
    const FileCodePage& m_codePage;
    const CheckSet& m_checks;
    Side m_side;
    LargeVector<std::uint64_t> m_lines;
};

}  // namespace lexmeld
