#include "messages/LineBuffer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "common/AtomicFile.h"
#include "common/FileReader.h"

namespace lexmeld {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

/// Finds the line breaks of a text: CR LF, a lone LF or a lone CR.
class BreakFinder {
public:
    explicit BreakFinder(std::string_view text) : m_text(text), m_cr(find('\r', 0)), m_lf(find('\n', 0)) {}

    /// The position of the first break at or after `from`, or the text's size when there is none.
    std::size_t next(std::size_t from) {
        if (m_cr < from) {
            m_cr = find('\r', from);
        }
        if (m_lf < from) {
            m_lf = find('\n', from);
        }
        return std::min(m_cr, m_lf);
    }
    /// The length of the break at `at` (2 for CR LF, else 1).
    std::size_t length(std::size_t at) const {
        return m_text[at] == '\r' && at + 1 < m_text.size() && m_text[at + 1] == '\n' ? 2 : 1;
    }

private:
    std::size_t find(char c, std::size_t from) const {
        const void* hit = std::memchr(m_text.data() + from, c, m_text.size() - from);
        return hit == nullptr ? m_text.size()
                              : static_cast<std::size_t>(static_cast<const char*>(hit) - m_text.data());
    }

    std::string_view m_text;
    // The first CR and LF at or after the last position asked for.
    std::size_t m_cr;
    std::size_t m_lf;
};

}  // namespace

void LineBuffer::adopt(LargeString bytes) {
    const std::size_t size = bytes.size();
    LargeVector<std::size_t> ends;
    ends.reserve(size / 32 + 1);
    BreakFinder breaks(bytes);
    bool onlyCrLf = true;
    bool finalBreak = true;
    for (std::size_t pos = 0; pos < size;) {
        const std::size_t end = breaks.next(pos);
        ends.push_back(end);
        if (end == size) {
            finalBreak = false;
            break;
        }
        const std::size_t breakLength = breaks.length(end);
        onlyCrLf = onlyCrLf && breakLength == 2;
        pos = end + breakLength;
    }

    LargeVector<std::size_t> starts = std::move(ends);
    if (onlyCrLf) {
        // The bytes already are every line followed by CR LF (once a missing last break is added):
        // keep them and turn the ends into starts.
        if (!finalBreak) {
            bytes.append(kLineBreak);
        }
        for (std::size_t i = starts.size(); i-- > 0;) {
            starts[i] = i == 0 ? 0 : starts[i - 1] + kLineBreak.size();
        }
        m_data = std::move(bytes);
        m_starts = std::move(starts);
        return;
    }

    LargeString data;
    data.reserve(size + starts.size() + kLineBreak.size());
    std::size_t from = 0;
    for (std::size_t& entry : starts) {
        const std::size_t end = entry;
        entry = data.size();
        data.append(bytes, from, end - from);
        data.append(kLineBreak);
        from = end < size ? end + breaks.length(end) : size;
    }
    m_data = std::move(data);
    m_starts = std::move(starts);
}

void LineBuffer::loadFromFile(const std::filesystem::path& path) {
    // Room for the line break adopt() may add behind the last line.
    adopt(ReadWholeFile<LargeString>(path, kLineBreak.size()));
}

void LineBuffer::saveToFile(const std::filesystem::path& path) const {
    WriteFileAtomically(path, std::string_view(m_data));
}

void LineBuffer::saveTo(OutputSink& output) const {
    output.write(std::string_view(m_data));
    output.commit();
}

void LineBuffer::clear() {
    m_data.clear();
    m_starts.clear();
}

std::string LineBuffer::text() const {
    if (m_starts.empty()) {
        return {};
    }
    // A last empty line keeps its break, so that the text divides back into the same lines.
    const bool lastLineEmpty = m_data.size() - m_starts.back() == kLineBreak.size();
    return std::string(m_data.data(), lastLineEmpty ? m_data.size() : m_data.size() - kLineBreak.size());
}

void LineBuffer::setText(std::string_view text) {
    LargeString bytes;
    bytes.reserve(text.size() + kLineBreak.size());
    bytes.assign(text);
    adopt(std::move(bytes));
}

bool LineBuffer::empty() const {
    return m_starts.empty();
}

std::size_t LineBuffer::count() const {
    return m_starts.size();
}

std::string_view LineBuffer::line(std::size_t index) const {
    const std::size_t start = m_starts[index];
    const std::size_t end =
        (index + 1 < m_starts.size() ? m_starts[index + 1] : m_data.size()) - kLineBreak.size();
    return std::string_view(m_data.data() + start, end - start);
}

void LineBuffer::add(std::string_view line) {
    const std::less<> before;
    const char* data = m_data.data();
    if (!line.empty() && !before(line.data(), data) && before(line.data(), data + m_data.size())) {
        // A line of this buffer: copy it before the storage may move.
        add(std::string(line));
        return;
    }
    const std::size_t start = m_data.size();
    try {
        m_data.append(line);
        m_data.append(kLineBreak);
        m_starts.push_back(start);
    } catch (...) {
        m_data.resize(start);
        throw;
    }
}

}  // namespace lexmeld
