#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld {

/// One line of a file as it stands: its bytes and the break that ends it ("\r\n", "\n", "\r", or
/// empty for a last line without one).
struct FileLine {
    std::string bytes;
    std::string lineBreak;
    /// The next line starts with a blank after CR LF: the preprocessing pass joins it to this one.
    bool continued = false;
    /// This line continues the line above (see `continued`).
    bool continuation = false;
};

/// A file cut into lines that joined give back its bytes exactly. Lines end at CR LF, a lone LF or a
/// lone CR, as a LineBuffer cuts them.
class FileLines {
public:
    FileLines() = default;
    explicit FileLines(std::string_view bytes);

    std::size_t count() const { return m_lines.size(); }
    const FileLine& operator[](std::size_t index) const { return m_lines[index]; }
    const std::vector<FileLine>& lines() const { return m_lines; }

    /// The break most lines end with: the first one found, else CR LF.
    std::string_view usualBreak() const;

private:
    std::vector<FileLine> m_lines;
};

}  // namespace lexmeld
