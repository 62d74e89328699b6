#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexmeld::fuzz {

/// Takes option bytes and short strings off the front of a fuzz input; missing bytes read as 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte() {
        if (m_rest.empty()) {
            return 0;
        }
        const auto value = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return value;
    }
    /// A string of at most `maxLength` bytes, its length taken from the next byte.
    std::string text(std::size_t maxLength) {
        const std::size_t wanted = byte() % (maxLength + 1);
        const std::size_t length = std::min(wanted, m_rest.size());
        std::string value(m_rest.substr(0, length));
        m_rest.remove_prefix(length);
        return value;
    }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

}  // namespace lexmeld::fuzz
