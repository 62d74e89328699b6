#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lexmeld {

inline constexpr std::uint8_t kLineBreakCR = 13;
inline constexpr std::uint8_t kLineBreakLF = 10;
inline constexpr std::uint8_t kLineBreakBlank = 32;

/// The one rule for a CR read at the head of the pass's loop. `next()` gives the byte after the last
/// one taken, -1 at the end; `out` writes a byte; `convert` sends a byte through the chain. Returns
/// false for a CR that is the last byte, which the pass refuses.
///
/// CR LF and a blank drop the break, so the line continues; CR LF at the end stays; any other CR
/// becomes CR LF. The byte after the break goes through the chain and is never itself taken as the
/// start of another break.
template <typename Next, typename Out, typename Convert>
inline bool LineBreakRule(Next&& next, Out&& out, Convert&& convert) {
    const int n = next();
    if (n < 0) {
        return false;
    }
    int after = n;
    if (n == kLineBreakLF) {
        after = next();
        if (after == kLineBreakBlank) {
            out(kLineBreakBlank);
            return true;
        }
    }
    out(kLineBreakCR);
    out(kLineBreakLF);
    if (after >= 0) {
        out(convert(static_cast<std::uint8_t>(after)));
    }
    return true;
}

/// The offset of the first blank, at `from` or later, before which the pass drops a CR LF, so that
/// the blank's line continues the line above; std::string_view::npos when there is none. `from` is
/// 0, or the offset just after such a blank: a place where the pass takes a byte at the head of its
/// loop.
std::size_t NextJoinedLine(std::string_view bytes, std::size_t from);

/// How a line of a text ends.
enum class LineEnd : std::uint8_t { CrLf, Lf, Cr, None };

/// The bytes of a line break (none for LineEnd::None).
constexpr std::size_t LengthOf(LineEnd end) {
    return end == LineEnd::CrLf ? 2 : end == LineEnd::None ? 0 : 1;
}

/// One line of a text, without its break.
struct TextLine {
    std::size_t start = 0;
    std::size_t length = 0;
    LineEnd end = LineEnd::None;
    /// The preprocessing pass joins the line to the one above (see NextJoinedLine); set by
    /// ForEachLineJoined only.
    bool joined = false;
};

/// Calls `visit(const TextLine&)` for each line of `text` in order: lines end at CR LF, a lone LF or
/// a lone CR, as a LineBuffer divides them; a final line break adds no empty line, and an empty text
/// has no lines.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    if (text.empty()) {
        return;
    }
    const auto find = [text](char c, std::size_t from) {
        const void* hit = std::memchr(text.data() + from, c, text.size() - from);
        return hit == nullptr ? text.size()
                              : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    };
    // The first CR and LF at or after the line at hand.
    std::size_t cr = find('\r', 0);
    std::size_t lf = find('\n', 0);
    for (std::size_t pos = 0; pos < text.size();) {
        if (cr < pos) {
            cr = find('\r', pos);
        }
        if (lf < pos) {
            lf = find('\n', pos);
        }
        TextLine line;
        line.start = pos;
        const std::size_t end = cr < lf ? cr : lf;
        line.length = end - pos;
        if (end == text.size()) {
            line.end = LineEnd::None;
        } else if (text[end] == '\n') {
            line.end = LineEnd::Lf;
        } else {
            line.end = end + 1 < text.size() && text[end + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
        }
        visit(static_cast<const TextLine&>(line));
        pos = end + LengthOf(line.end);
        if (line.end == LineEnd::None) {
            break;
        }
    }
}

/// Which lines the pass joins to the line above, told line by line where the lines are held as a table
/// rather than as one text: given each line in order, it applies LineBreakRule to every break the pass
/// takes at the head of its loop, as NextJoinedLine does on a text.
class JoinedLines {
public:
    /// Whether the pass joins the next line (its bytes without its break, which is `end`) to the line
    /// given before.
    bool next(std::string_view line, LineEnd end);

private:
    /// The line before ends in a CR that the pass takes at the head of its loop, and how it ends.
    bool m_breakTaken = false;
    LineEnd m_before = LineEnd::None;
};

/// ForEachLine with each line's `joined` set.
template <typename Visit>
void ForEachLineJoined(std::string_view text, Visit&& visit) {
    JoinedLines joined;
    ForEachLine(text, [&](const TextLine& line) {
        TextLine marked = line;
        marked.joined = joined.next(text.substr(line.start, line.length), line.end);
        visit(static_cast<const TextLine&>(marked));
    });
}

/// The 0-based index of the first line that the pass joins to the one above, as ForEachLine divides
/// `text`; std::string_view::npos when there is none.
std::size_t FirstJoinedLine(std::string_view text);

}  // namespace lexmeld
