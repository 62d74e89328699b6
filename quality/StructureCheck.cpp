/*
 * Turns the raw bytes of a message file into findings about its form. The constructor divides the
 * bytes once into an index of packed lines, and every later step reads that index without changing
 * it, so pieces of one file can be checked through the same run. Each physical line first goes
 * through the byte checks; a line that opens a logical line is then glued to its continuations and
 * parsed as a message. Checks that need the whole file, duplicates and an overruled code page,
 * come afterwards. Findings go straight to the caller's sink, and only the overload that returns a
 * vector collects and sorts them.
 */
#include "quality/StructureCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "messages/KeyReport.h"
#include "messages/LargeAllocator.h"
#include "messages/LineBreakRule.h"
#include "messages/MessageKey.h"
#include "messages/MessageLine.h"
#include "quality/Characters.h"
#include "quality/LineCodePage.h"
#include "quality/TextQuote.h"

namespace lexmeld {
namespace {

// A line in eight bytes: where it starts, shifted by three, whether preprocessing joins it to the line
// above, and how it ends. Its length follows from where the next line starts.
constexpr std::uint64_t kJoined = 4;
// Masks the two low bits, so a LineEnd value must stay within 0 to 3 or it would run into kJoined.
// A joined line starting at byte 10 is stored as 10 << 3 = 80, plus 4 for the join, plus its
// LineEnd value; shifting right by three gives 10 back.
constexpr std::uint64_t kEnd = 3;

/// The lines of a file, each marked when preprocessing joins it to the line above.
LargeVector<std::uint64_t> LinesOf(std::string_view bytes) {
    LargeVector<std::uint64_t> lines;
    // Guesses 40 bytes a line to spare reallocations: 4000 bytes reserve 101 entries. A file of
    // shorter lines still fits, as the vector grows.
    lines.reserve(bytes.size() / 40 + 1);
    ForEachLineJoined(bytes, [&lines](const TextLine& line) {
        lines.push_back(std::uint64_t{line.start} << 3 | (line.joined ? kJoined : 0) |
                        static_cast<std::uint64_t>(line.end));
    });
    return lines;
}

}  // namespace

StructureRun::StructureRun(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks,
                           Side side)
    : m_bytes(bytes), m_codePage(codePage), m_checks(checks), m_side(side), m_lines(LinesOf(bytes)) {}

// Unpacks entry `i`, which must be below lineCount(). The length is not stored: it is the distance
// to the next start, or to the end of the bytes for the last line, less the line end itself. A
// line at 10 that ends in CR LF, with the next at 17, has 17 - 10 - 2 = 5 bytes of text.
TextLine StructureRun::lineAt(std::size_t i) const {
    TextLine line;
    line.start = static_cast<std::size_t>(m_lines[i] >> 3);
    line.end = static_cast<LineEnd>(m_lines[i] & kEnd);
    line.joined = (m_lines[i] & kJoined) != 0;
    const std::size_t next =
        i + 1 < m_lines.size() ? static_cast<std::size_t>(m_lines[i + 1] >> 3) : m_bytes.size();
    line.length = next - line.start - LengthOf(line.end);
    return line;
}

bool StructureRun::isJoined(std::size_t i) const {
    return (m_lines[i] & kJoined) != 0;
}

std::size_t StructureRun::pieceStart(std::size_t line) const {
    while (line < m_lines.size() && isJoined(line)) {
        ++line;
    }
    return line;
}

// Joined lines get only the byte checks here, because their text is already judged as part of the
// logical line that opened above them.
void StructureRun::checkLines(std::size_t from, std::size_t to, const FindingSink& sink) const {
    std::string logicalLine;
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view line = text(i);
        checkBytes(i, line, sink);
        if (isJoined(i)) {
            continue;
        }
        std::string_view logical = line;
        if (i + 1 < m_lines.size() && isJoined(i + 1)) {
            logicalLine.assign(line);
            // Bounded by the end of the file and not by `to`, so a logical line is always read
            // whole. The pieces are glued without their line ends, which text() leaves out.
            for (std::size_t next = i + 1; next < m_lines.size() && isJoined(next); ++next) {
                logicalLine += text(next);
            }
            // Views the reused buffer, so it holds only until the next assign. A line without
            // continuations is viewed in the file's bytes and costs no copy.
            logical = logicalLine;
        }
        checkLogicalLine(i, logical, sink);
    }
}

void StructureRun::checkFile(const KeyReport* keys, const FindingSink& sink) const {
    if (m_checks.has(Check::Duplicate)) {
        const LineSource lines{m_lines.size(), [this](std::size_t i) { return text(i); }};
        if (keys != nullptr) {
            CheckDuplicates(*keys, m_side, lines, sink);
        } else {
            // The key report of this file alone, in its place of a pair.
            CheckDuplicates(m_side == Side::First ? BuildKeyReport(lines, LineSource{})
                                                  : BuildKeyReport(LineSource{}, lines),
                            m_side, lines, sink);
        }
    }
    if (m_checks.has(Check::Codepage) && m_codePage.overruled) {
        addOverruled(*m_codePage.overruled, sink);
    }
}

std::string_view StructureRun::text(std::size_t i) const {
    const TextLine line = lineAt(i);
    return m_bytes.substr(line.start, line.length);
}

// Takes an index from 0 and reports a line number from 1. The key is copied into the finding,
// since the view passed in may point into a buffer that is reused.
void StructureRun::add(Check check, std::size_t index, std::string_view key, Text message,
                       const FindingSink& sink) const {
    sink(Finding{check, m_side, index + 1, std::string(key), std::move(message), 0});
}

std::string_view StructureRun::keyOf(std::size_t i) const {
    while (isJoined(i)) {
        --i;
    }
    return KeyOf(text(i));
}

void StructureRun::checkBytes(std::size_t i, std::string_view line, const FindingSink& sink) const {
    if (m_checks.has(Check::Continuation) && isJoined(i)) {
        add(Check::Continuation, i, keyOf(i),
            TrText("starts with a blank after CR LF: preprocessing joins it to line %1", {std::to_string(i)}),
            sink);
    }
    const LineEnd end = lineAt(i).end;
    if (m_checks.has(Check::Linebreak) && (end == LineEnd::Lf || end == LineEnd::Cr)) {
        // `line` has to be a view into m_bytes for this subtraction to mean anything. The 1 is the
        // lone LF or CR: in a file of 20 bytes, a line at 12 with 7 bytes of text gives 12 + 7 + 1
        // = 20, so its line end is the last byte.
        const bool last =
            static_cast<std::size_t>(line.data() - m_bytes.data()) + line.size() + 1 == m_bytes.size();
        add(Check::Linebreak, i, keyOf(i),
            end == LineEnd::Lf
                ? TrText("ends in a lone LF, not CR LF")
                : (last ? TrText("ends in a lone CR, the last byte of the file: preprocessing fails on it")
                        : TrText("ends in a lone CR, not CR LF")),
            sink);
    }
    if (m_checks.has(Check::Control)) {
        checkControl(i, line, sink);
    }
    if (m_checks.has(Check::Codepage) && m_codePage.known()) {
        if (const std::optional<CodePage> foreign = ForeignCodePage(line, m_codePage.codePage)) {
            // The quote is decoded with the foreign code page, the one this line reads in, and not
            // with the file's.
            add(Check::Codepage, i, keyOf(i),
                TrText(
                    "reads as %1, the rest of the file as %2: %3",
                    {Caption(*foreign), Caption(m_codePage.codePage), QuoteText(DecodeText(*foreign, line))}),
                sink);
        }
    }
}

namespace {

/// False when no byte of `line` is below 0x20 or 0x7F, tested eight bytes at a time; true when one may be.
bool MayHoldControl(std::string_view line) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= line.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // Copied with memcpy because the text may start at any address, where reading it through a
        // 64-bit pointer would be undefined.
        std::memcpy(&word, line.data() + at, sizeof word);
        // The XOR turns a 0x7F byte into zero, so the test below only has to look for a zero byte.
        // In the other half, 0x1F - 0x20 wraps to 0xFF and sets the high bit, while `& ~word`
        // drops bytes that had it from the start, such as 0xC0. A borrow can mark a neighbouring
        // byte wrongly, but only in a word that already holds a real hit.
        const std::uint64_t del = word ^ (kOnes * 0x7F);
        // A byte below 0x20, or a byte equal to 0x7F, leaves its high bit set here.
        if ((((word - kOnes * 0x20) & ~word) | ((del - kOnes) & ~del)) & kHigh) {
            return true;
        }
    }
    // The up to seven bytes left over: for a line of 20 bytes the words cover 0 to 15 and this
    // loop 16 to 19.
    for (; at < line.size(); ++at) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The quick test also stops at tabs, which are no finding, so a line that passes it is scanned
// again byte by byte with the exceptions applied. One finding covers the line: it names the first
// control byte and counts the rest. Columns are bytes counted from 1, not characters.
void StructureRun::checkControl(std::size_t i, std::string_view line, const FindingSink& sink) const {
    if (!MayHoldControl(line)) {
        return;
    }
    std::size_t count = 0;
    std::size_t first = 0;
    for (std::size_t column = 0; column < line.size(); ++column) {
        const auto byte = static_cast<unsigned char>(line[column]);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F) {
            if (count++ == 0) {
                first = column;
            }
        }
    }
    if (count == 0) {
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(line[first]);
    // The high four bits pick the first digit and the low four the second: 0x1B gives "1" and "B".
    const std::string hex{kHex[byte >> 4], kHex[byte & 0xF]};
    add(Check::Control, i, keyOf(i),
        count > 1 ? TrText("control byte 0x%1 at column %2 and %3 more",
                           {hex, std::to_string(first + 1), std::to_string(count - 1)})
                  : TrText("control byte 0x%1 at column %2", {hex, std::to_string(first + 1)}),
        sink);
}

void StructureRun::checkLogicalLine(std::size_t i, std::string_view line, const FindingSink& sink) const {
    if (!IsMessageLine(line)) {
        return;
    }
    // The groups as the checks read them: braces inside TEXT are the text's own.
    const MessageLine parts = ParseMessageLine(line);
    const std::string_view key = parts.carriesKey ? parts.key : std::string_view();
    if (!parts.problem.empty() && m_checks.has(Check::Shape)) {
        // `problem` views a whole literal, which ends in its NUL.
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
        add(Check::Shape, i, key, TrText(parts.problem.data()), sink);
    }
    if (parts.keyGroup && m_checks.has(Check::Key)) {
        // Tested before the digits, because all_of is true for an empty range and would let an
        // empty key pass as a number.
        if (parts.key.empty()) {
            add(Check::Key, i, key, TrText("empty key"), sink);
        } else if (!std::all_of(parts.key.begin(), parts.key.end(),
                                [](char ch) { return ch >= '0' && ch <= '9'; })) {
            add(Check::Key, i, key, TrText("the key is not a decimal number"), sink);
        }
    }
    // A line with a shape problem gets no trailing finding, even when the shape check itself is
    // switched off.
    if (parts.problem.empty() && !parts.trailing.empty() && m_checks.has(Check::Trailing)) {
        const bool blanks = std::all_of(parts.trailing.begin(), parts.trailing.end(),
                                        [](char ch) { return ch == ' ' || ch == '\t'; });
        const std::size_t n = parts.trailing.size();
        add(Check::Trailing, i, key,
            blanks ? TrPlural("%1 blank after the last \"}\"", "%1 blanks after the last \"}\"", n,
                              {std::to_string(n)})
                   : TrText("text after the last \"}\": %1",
                            {QuoteText(DecodeText(m_codePage.codePage, parts.trailing))}),
            sink);
    }
}

// The named code page the text contradicts, at the first line with a letter (or another byte above 0x7F).
void StructureRun::addOverruled(CodePage named, const FindingSink& sink) const {
    // One finding stands for the whole file, so the search stops at the first line with a byte of
    // 0x80 or above. Text of plain ASCII yields none.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view line = text(i);
        if (std::any_of(line.begin(), line.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; })) {
            const std::string_view readsAs = Caption(m_codePage.codePage);
            add(Check::Codepage, i, keyOf(i),
                TrText("the file reads as %1, not as %2 named for it: it is checked as %1",
                       {readsAs, Caption(named)}),
                sink);
            return;
        }
    }
}

void CheckDuplicates(const KeyReport& keys, Side side, const LineSource& lines, const FindingSink& sink) {
    constexpr std::size_t kListed = 10;
    for (const DuplicateKey& duplicate : keys.duplicates) {
        // The side is compared first, since `lines` holds only this file and a winner from the
        // other side would index the wrong text. Winners are numbered from 1 and `lines` from 0,
        // hence the - 1.
        if (duplicate.source != side || !CarriesKey(lines.line(duplicate.winner - 1))) {
            continue;
        }
        const std::vector<std::size_t>& at = duplicate.lines;
        const Text list = ShortList(
            at.size(), kListed, ", ", [&at](std::size_t n) { return Text(std::to_string(at[n])); },
            LeftOut::Elided);
        const Text message = TrPlural("the key is used on %1 line: %2; a lookup takes line %3",
                                      "the key is used on %1 lines: %2; a lookup takes line %3", at.size(),
                                      {std::to_string(at.size()), list, std::to_string(duplicate.winner)});
        for (const std::size_t line : at) {
            sink(Finding{Check::Duplicate, side, line, duplicate.key, message, 0});
        }
    }
}

std::vector<Finding> CheckStructure(std::string_view bytes, const FileCodePage& codePage,
                                    const CheckSet& checks, Side side) {
    std::vector<Finding> findings;
    CheckStructure(bytes, codePage, checks, side,
                   [&findings](Finding&& finding) { findings.push_back(std::move(finding)); });
    // Needed for line order, because checkFile reports its findings after those of all the lines.
    SortFindings(findings);
    return findings;
}

void CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks, Side side,
                    const FindingSink& sink) {
    const StructureRun run(bytes, codePage, checks, side);
    run.checkLines(0, run.lineCount(), sink);
    run.checkFile(nullptr, sink);
}

}  // namespace lexmeld
