/*
 * Stores texts back to back and finds repeats through a set that holds only their numbers, hashing
 * and comparing by way of the pool itself.
 */
#include "ui/workspace/TextPool.h"

#include <functional>
#include <limits>

#include "common/Error.h"

namespace lexmeld::ui {

std::size_t TextPool::Hash::operator()(std::uint32_t number) const {
    return (*this)(pool->at(number));
}

std::size_t TextPool::Hash::operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
}

TextPool::TextPool(Reuse reuse) : m_reuse(reuse), m_known(0, Hash{this}, Equal{this}) {}

std::uint32_t TextPool::add(std::string_view text) {
    if (m_reuse == Reuse::Last && !m_ends.empty() &&
        at(static_cast<std::uint32_t>(m_ends.size() - 1)) == text) {
        return static_cast<std::uint32_t>(m_ends.size() - 1);
    }
    if (m_reuse == Reuse::Any) {
        if (const auto known = m_known.find(text); known != m_known.end()) {
            return *known;
        }
    }
    if (m_ends.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw Error("cannot keep more than 4294967296 texts of a report");
    }
    const auto number = static_cast<std::uint32_t>(m_ends.size());
    m_bytes.append(text);
    m_ends.push_back(m_bytes.size());
    if (m_reuse == Reuse::Any) {
        // Must follow both appends, because hashing the number reads its text through at().
        m_known.insert(number);
    }
    return number;
}

// The number must come from add(), and the view lasts only until the next add(), which may move
// the bytes. After "ab" and "c" the ends are 2 and 3, so number 1 spans bytes 2 to 3.
std::string_view TextPool::at(std::uint32_t number) const {
    const std::uint64_t begin = number == 0 ? 0 : m_ends[number - 1];
    return std::string_view(m_bytes).substr(begin, m_ends[number] - begin);
}

}  // namespace lexmeld::ui
