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

/// The lines of a file, each marked when preprocessing joins it to the line above.
LargeVector<TextLine> LinesOf(std::string_view bytes) {
    LargeVector<TextLine> lines;
    lines.reserve(bytes.size() / 40 + 1);
    ForEachLineJoined(bytes, [&lines](const TextLine& line) { lines.push_back(line); });
    return lines;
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
          m_lines(LinesOf(bytes)) {}

    std::vector<Finding> run() {
        std::string joined;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const std::string_view line = text(i);
            checkBytes(i, line);
            if (m_lines[i].joined) {
                continue;
            }
            std::string_view logical = line;
            if (i + 1 < m_lines.size() && m_lines[i + 1].joined) {
                joined.assign(line);
                for (std::size_t next = i + 1; next < m_lines.size() && m_lines[next].joined; ++next) {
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
        add(Finding{check, m_side, index + 1, std::string(key), std::move(message), 0});
    }

    void add(Finding&& finding) {
        if (m_sink != nullptr) {
            (*m_sink)(std::move(finding));
            return;
        }
        m_findings.push_back(std::move(finding));
    }

    /// The key of the message line that line `i` belongs to; empty for a line that carries none.
    std::string_view keyOf(std::size_t i) const {
        while (m_lines[i].joined) {
            --i;
        }
        return KeyOf(text(i));
    }

    void checkBytes(std::size_t i, std::string_view line) {
        if (m_checks.has(Check::Continuation) && m_lines[i].joined) {
            add(Check::Continuation, i, keyOf(i),
                TrText("starts with a blank after CR LF: preprocessing joins it to line %1",
                       {std::to_string(i)}));
        }
        if (m_checks.has(Check::Linebreak) &&
            (m_lines[i].end == LineEnd::Lf || m_lines[i].end == LineEnd::Cr)) {
            const bool last = m_lines[i].start + m_lines[i].length + 1 == m_bytes.size();
            add(Check::Linebreak, i, keyOf(i),
                m_lines[i].end == LineEnd::Lf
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
        // The groups as the checks read them: braces inside TEXT are the text's own.
        const MessageLine parts = ParseMessageLine(line);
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
        // The key report of this file alone, in its place of a pair.
        const LineSource lines{m_lines.size(), [this](std::size_t i) { return text(i); }};
        const KeyReport keys =
            m_side == Side::First ? BuildKeyReport(lines, LineSource{}) : BuildKeyReport(LineSource{}, lines);
        CheckDuplicates(keys, m_side, lines, [this](Finding&& finding) { add(std::move(finding)); });
    }

    std::string_view m_bytes;
    const FileCodePage& m_codePage;
    const CheckSet& m_checks;
    Side m_side;
    const FindingSink* m_sink;
    LargeVector<TextLine> m_lines;
    std::vector<Finding> m_findings;
};

}  // namespace

void CheckDuplicates(const KeyReport& keys, Side side, const LineSource& lines, const FindingSink& sink) {
    constexpr std::size_t kListed = 10;
    for (const DuplicateKey& duplicate : keys.duplicates) {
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

std::vector<Finding> CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks,
                                    Side side) {
    return StructureChecker(bytes, codePage, checks, side).run();
}

void CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks, Side side,
                    const FindingSink& sink) {
    StructureChecker(bytes, codePage, checks, side, &sink).run();
}

}  // namespace lexmeld
