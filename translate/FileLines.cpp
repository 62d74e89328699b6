#include "translate/FileLines.h"

#include "messages/LineBreakRule.h"

namespace lexmeld {

FileLines::FileLines(std::string_view bytes) {
    ForEachLineJoined(bytes, [this, bytes](const TextLine& line) {
        FileLine kept;
        kept.bytes = bytes.substr(line.start, line.length);
        kept.lineBreak = bytes.substr(line.start + line.length, LengthOf(line.end));
        // A joined line follows a CR LF, so it is never the first.
        kept.continuation = line.joined;
        if (line.joined) {
            m_lines.back().continued = true;
        }
        m_lines.push_back(std::move(kept));
    });
}

std::string_view FileLines::usualBreak() const {
    for (const FileLine& line : m_lines) {
        if (!line.lineBreak.empty()) {
            return line.lineBreak;
        }
    }
    return "\r\n";
}

}  // namespace lexmeld
