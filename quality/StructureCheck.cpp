#include "quality/StructureCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "messages/KeyMerge.h"
#include "messages/LargeAllocator.h"
#include "messages/MessageKey.h"
#include "messages/LineBreakRule.h"
#include "quality/Characters.h"
#include "quality/LineCodePage.h"
#include "quality/MessageLine.h"
#include "quality/TextQuote.h"

namespace lexmeld {
namespace {

enum class Break : std::uint8_t { CrLf, Lf, Cr, None };

struct RawLine {
    std::size_t start = 0;
    std::size_t length = 0;
    Break lineBreak = Break::None;
    bool continuation = false;  ///< preprocessing joins it to the line above
};

std::size_t Find(std::string_view bytes, char c, std::size_t from) {
    if (from >= bytes.size()) {
        return bytes.size();
    }
    const void* hit = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return hit == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
}

LargeVector<RawLine> SplitLines(std::string_view bytes) {
    LargeVector<RawLine> lines;
    lines.reserve(bytes.size() / 40 + 1);
    std::size_t cr = Find(bytes, '\r', 0);
    std::size_t lf = Find(bytes, '\n', 0);
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (cr < pos) {
            cr = Find(bytes, '\r', pos);
        }
        if (lf < pos) {
            lf = Find(bytes, '\n', pos);
        }
        const std::size_t end = std::min(cr, lf);
        RawLine line{pos, end - pos, Break::None, false};
        if (end == bytes.size()) {
            lines.push_back(line);
            break;
        }
        if (bytes[end] == '\r') {
            line.lineBreak = end + 1 < bytes.size() && bytes[end + 1] == '\n' ? Break::CrLf : Break::Cr;
        } else {
            line.lineBreak = Break::Lf;
        }
        lines.push_back(line);
        pos = end + (line.lineBreak == Break::CrLf ? 2 : 1);
    }
    return lines;
}

/// Marks the lines that the preprocessing pass joins to the line above.
void MarkContinuations(std::string_view bytes, LargeVector<RawLine>& lines) {
    std::size_t line = 0;
    for (std::size_t blank = NextJoinedLine(bytes, 0); blank != std::string_view::npos;
         blank = NextJoinedLine(bytes, blank + 1)) {
        while (lines[line].start < blank) {
            ++line;
        }
        lines[line].continuation = true;
    }
}

class StructureChecker {
public:
    StructureChecker(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks, Side side,
                     const FindingSink* sink = nullptr)
        : m_bytes(bytes),
          m_codePage(codePage),
          m_checks(checks),
          m_side(side),
          m_sink(sink),
          m_lines(SplitLines(bytes)) {
        MarkContinuations(bytes, m_lines);
    }

    std::vector<Finding> run() {
        std::string joined;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const std::string_view line = text(i);
            checkBytes(i, line);
            if (m_lines[i].continuation) {
                continue;
            }
            std::string_view logical = line;
            if (i + 1 < m_lines.size() && m_lines[i + 1].continuation) {
                joined.assign(line);
                for (std::size_t next = i + 1; next < m_lines.size() && m_lines[next].continuation; ++next) {
                    joined += text(next);
                }
                logical = joined;
            }
            checkLogicalLine(i, logical);
        }
        if (m_checks.has(Check::Duplicate)) {
            addDuplicates();
        }
        if (m_checks.has(Check::Codepage) && m_codePage.overruled) {
            addOverruled(*m_codePage.overruled);
        }
        SortFindings(m_findings);
        return std::move(m_findings);
    }

private:
    std::string_view text(std::size_t i) const { return m_bytes.substr(m_lines[i].start, m_lines[i].length); }

    void add(Check check, std::size_t index, std::string_view key, Text message) {
        Finding finding{check, m_side, index + 1, std::string(key), std::move(message), 0};
        if (m_sink != nullptr) {
            (*m_sink)(std::move(finding));
            return;
        }
        m_findings.push_back(std::move(finding));
    }

    /// The key of the message line that line `i` belongs to; empty for a line that carries none.
    std::string_view keyOf(std::size_t i) const {
        while (m_lines[i].continuation) {
            --i;
        }
        return KeyOf(text(i));
    }

    void checkBytes(std::size_t i, std::string_view line) {
        if (m_checks.has(Check::Continuation) && m_lines[i].continuation) {
            add(Check::Continuation, i, keyOf(i),
                TrText("starts with a blank after CR LF: preprocessing joins it to line %1",
                       {std::to_string(i)}));
        }
        if (m_checks.has(Check::Linebreak) &&
            (m_lines[i].lineBreak == Break::Lf || m_lines[i].lineBreak == Break::Cr)) {
            const bool last = m_lines[i].start + m_lines[i].length + 1 == m_bytes.size();
            add(Check::Linebreak, i, keyOf(i),
                m_lines[i].lineBreak == Break::Lf
                    ? TrText("ends in a lone LF, not CR LF")
                    : (last
                           ? TrText("ends in a lone CR, the last byte of the file: preprocessing fails on it")
                           : TrText("ends in a lone CR, not CR LF")));
        }
        if (m_checks.has(Check::Control)) {
            checkControl(i, line);
        }
        if (m_checks.has(Check::Codepage) && m_codePage.known()) {
            if (const std::optional<CodePage> foreign = ForeignCodePage(line, m_codePage.codePage)) {
                add(Check::Codepage, i, keyOf(i),
                    TrText("reads as %1, the rest of the file as %2: %3",
                           {Caption(*foreign), Caption(m_codePage.codePage),
                            QuoteText(DecodeText(*foreign, line))}));
            }
        }
    }

    void checkControl(std::size_t i, std::string_view line) {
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
        const std::string hex{kHex[byte >> 4], kHex[byte & 0xF]};
        add(Check::Control, i, keyOf(i),
            count > 1 ? TrText("control byte 0x%1 at column %2 and %3 more",
                               {hex, std::to_string(first + 1), std::to_string(count - 1)})
                      : TrText("control byte 0x%1 at column %2", {hex, std::to_string(first + 1)}));
    }

    void checkLogicalLine(std::size_t i, std::string_view line) {
        if (!IsMessageLine(line)) {
            return;
        }
        const std::string_view key = KeyOf(line);
        const LineParts parts = ParseMessageLine(line);
        if (!parts.problem.empty() && m_checks.has(Check::Shape)) {
            add(Check::Shape, i, key, TrText(parts.problem.data()));
        }
        if (parts.keyGroup && m_checks.has(Check::Key)) {
            if (parts.key.empty()) {
                add(Check::Key, i, key, TrText("empty key"));
            } else if (!std::all_of(parts.key.begin(), parts.key.end(),
                                    [](char ch) { return ch >= '0' && ch <= '9'; })) {
                add(Check::Key, i, key, TrText("the key is not a decimal number"));
            }
        }
        if (parts.problem.empty() && !parts.trailing.empty() && m_checks.has(Check::Trailing)) {
            const bool blanks = std::all_of(parts.trailing.begin(), parts.trailing.end(),
                                            [](char ch) { return ch == ' ' || ch == '\t'; });
            const std::size_t n = parts.trailing.size();
            add(Check::Trailing, i, key,
                blanks ? TrPlural("%1 blank after the last \"}\"", "%1 blanks after the last \"}\"", n,
                                  {std::to_string(n)})
                       : TrText("text after the last \"}\": %1",
                                {QuoteText(DecodeText(m_codePage.codePage, parts.trailing))}));
        }
    }

    /// The named code page the text contradicts, at the first line with a letter (or another byte
    /// above 0x7F).
    void addOverruled(CodePage named) {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const std::string_view line = text(i);
            if (std::any_of(line.begin(), line.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; })) {
                const std::string_view readsAs = Caption(m_codePage.codePage);
                add(Check::Codepage, i, keyOf(i),
                    TrText("the file reads as %1, not as %2 named for it: it is checked as %1",
                           {readsAs, Caption(named)}));
                return;
            }
        }
    }

    void addDuplicates() {
        const LineSource lines{m_lines.size(), [this](std::size_t i) { return text(i); }};
        ForEachKey(lines, LineSource{}, [this](const KeyLines& key) {
            if (key.first.size() > 1 && CarriesKey(text(key.first.back()))) {
                addDuplicateGroup(key.key, key.first);
            }
        });
    }

    void addDuplicateGroup(std::string_view key, std::span<const std::uint32_t> lines) {
        constexpr std::size_t kListed = 10;
        std::string list;
        for (std::size_t n = 0; n < lines.size() && n < kListed; ++n) {
            list += (n == 0 ? "" : ", ") + std::to_string(lines[n] + 1);
        }
        if (lines.size() > kListed) {
            list += ", ...";
        }
        const Text message = TrPlural("the key is used on %1 line: %2; a lookup takes line %3",
                                      "the key is used on %1 lines: %2; a lookup takes line %3", lines.size(),
                                      {std::to_string(lines.size()), list, std::to_string(lines.back() + 1)});
        for (const std::uint32_t line : lines) {
            add(Check::Duplicate, line, key, message);
        }
    }

    std::string_view m_bytes;
    const FileCodePage& m_codePage;
    const CheckSet& m_checks;
    Side m_side;
    const FindingSink* m_sink;
    LargeVector<RawLine> m_lines;
    std::vector<Finding> m_findings;
};

}  // namespace

std::vector<Finding> CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks,
                                    Side side) {
    return StructureChecker(bytes, codePage, checks, side).run();
}

void CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks, Side side,
                    const FindingSink& sink) {
    StructureChecker(bytes, codePage, checks, side, &sink).run();
}

}  // namespace lexmeld
