#pragma once

#include <cstddef>
#include <string_view>

#include "messages/LineBuffer.h"

namespace lexmeld {

/// Appends lines to a LineBuffer without building each line first: a line is given as up to three
/// pieces, and room can be reserved ahead for a long run of additions.
class LineBufferWriter {
public:
    explicit LineBufferWriter(LineBuffer& target) : m_target(target) {}

    /// The bytes a buffer's lines take, with their breaks.
    static std::size_t size(const LineBuffer& buffer) { return buffer.m_data.size(); }

    /// Makes room for `bytes` more bytes of line text in `lines` more lines.
    void reserve(std::size_t bytes, std::size_t lines) {
        m_target.m_data.reserve(m_target.m_data.size() + bytes + 2 * lines);
        m_target.m_starts.reserve(m_target.m_starts.size() + lines);
    }

    /// Appends the line a + b + c. The pieces must not point into the target.
    void add(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        LargeString& data = m_target.m_data;
        const std::size_t start = data.size();
        m_target.m_starts.push_back(start);
        try {
            data.append(a).append(b).append(c).append("\r\n", 2);
        } catch (...) {
            data.resize(start);
            m_target.m_starts.pop_back();
            throw;
        }
    }

private:
    LineBuffer& m_target;
};

}  // namespace lexmeld
