#include "messages/LineBuffer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "common/AtomicFile.h"
#include "common/FileReader.h"
#include "messages/LineBreakRule.h"

namespace lexmeld {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

LargeString LineBuffer::adopt(LargeString bytes) {
    const std::size_t size = bytes.size();
    // Where each line starts in `bytes`, then in the bytes kept.
    LargeVector<std::size_t> starts;
    starts.reserve(size / 32 + 1);
    bool onlyCrLf = true;
    bool finalBreak = true;
    ForEachLine(bytes, [&](const TextLine& line) {
        starts.push_back(line.start);
        onlyCrLf = onlyCrLf && line.end != LineEnd::Lf && line.end != LineEnd::Cr;
        finalBreak = line.end != LineEnd::None;
    });

    if (onlyCrLf) {
        // The bytes already are every line followed by CR LF (once a missing last break is added):
        // keep them.
        if (!finalBreak) {
            bytes.append(kLineBreak);
        }
        m_data = std::move(bytes);
        m_starts = std::move(starts);
        return {};
    }

    LargeString data;
    data.reserve(size + starts.size() + kLineBreak.size());
    std::size_t index = 0;
    ForEachLine(bytes, [&](const TextLine& line) {
        starts[index++] = data.size();
        data.append(bytes, line.start, line.length);
        data.append(kLineBreak);
    });
    m_data = std::move(data);
    m_starts = std::move(starts);
    return bytes;
}

void LineBuffer::loadFromFile(const std::filesystem::path& path) {
    // Room for the line break adopt() may add behind the last line.
    static_cast<void>(adopt(ReadWholeFile<LargeString>(path, kLineBreak.size())));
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
    static_cast<void>(adopt(std::move(bytes)));
}

void LineBuffer::takeText(LargeString& text) {
    text = adopt(std::move(text));
}

bool LineBuffer::empty() const {
    return m_starts.empty();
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
