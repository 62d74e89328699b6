#include "messages/LineBreakRule.h"

namespace lexmeld {

std::size_t NextJoinedLine(std::string_view bytes, std::size_t from) {
    for (std::size_t cr = bytes.find('\r', from); cr != std::string_view::npos; cr = bytes.find('\r', from)) {
        from = cr + 1;
        int firstOut = -1;
        LineBreakRule(
            [&bytes, &from] {
                return from < bytes.size() ? static_cast<int>(static_cast<unsigned char>(bytes[from++])) : -1;
            },
            [&firstOut](std::uint8_t byte) {
                if (firstOut < 0) {
                    firstOut = byte;
                }
            },
            [](std::uint8_t byte) { return byte; });
        // A break the pass keeps writes its CR first; a dropped one writes only the blank.
        if (firstOut == kLineBreakBlank) {
            return from - 1;
        }
    }
    return std::string_view::npos;
}

bool JoinedLines::next(std::string_view line, LineEnd end) {
    // The first byte of this line, or of its break when it has none: what the pass reads after a CR
    // above (and after the LF of a CR LF).
    const int first = !line.empty()            ? static_cast<int>(static_cast<unsigned char>(line.front()))
                      : end == LineEnd::Lf     ? kLineBreakLF
                      : end == LineEnd::None   ? -1
                                               : kLineBreakCR;
    bool joined = false;
    bool firstTaken = false;
    if (m_breakTaken) {
        std::size_t read = 0;
        int firstOut = -1;
        LineBreakRule(
            [&] {
                const bool lf = m_before == LineEnd::CrLf && read == 0;
                ++read;
                return lf ? static_cast<int>(kLineBreakLF) : read == (m_before == LineEnd::CrLf ? 2u : 1u) ? first : -1;
            },
            [&firstOut](std::uint8_t byte) {
                if (firstOut < 0) {
                    firstOut = byte;
                }
            },
            [](std::uint8_t byte) { return byte; });
        // A break the pass keeps writes its CR first; a dropped one writes only the blank.
        joined = firstOut == kLineBreakBlank;
        firstTaken = first >= 0;
    }
    // A CR that the rule took as the byte after the break above starts no break of its own.
    m_breakTaken = (end == LineEnd::Cr || end == LineEnd::CrLf) && !(firstTaken && line.empty());
    m_before = end;
    return joined;
}

std::size_t FirstJoinedLine(std::string_view text) {
    std::size_t index = 0;
    std::size_t found = std::string_view::npos;
    ForEachLineJoined(text, [&](const TextLine& line) {
        if (line.joined && found == std::string_view::npos) {
            found = index;
        }
        ++index;
    });
    return found;
}

}  // namespace lexmeld
