#include "translate/FileLines.h"

#include "messages/LineBreakRule.h"

namespace lexmeld {

FileLines::FileLines(std::string_view bytes) {
    std::vector<std::size_t> starts;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        FileLine line;
        if (end == std::string_view::npos) {
            line.bytes = bytes.substr(start);
            starts.push_back(start);
            m_lines.push_back(std::move(line));
            break;
        }
        const std::size_t breakLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        line.bytes = bytes.substr(start, end - start);
        line.lineBreak = bytes.substr(end, breakLength);
        starts.push_back(start);
        m_lines.push_back(std::move(line));
        start = end + breakLength;
    }
    std::size_t line = 0;
    for (std::size_t blank = NextJoinedLine(bytes, 0); blank != std::string_view::npos;
         blank = NextJoinedLine(bytes, blank + 1)) {
        while (line + 1 < starts.size() && starts[line + 1] <= blank) {
            ++line;
        }
        if (line > 0) {
            m_lines[line].continuation = true;
            m_lines[line - 1].continued = true;
        }
    }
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
