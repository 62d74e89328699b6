#pragma once

#include <cstddef>
#include <cstdint>

namespace lexmeld {

/// Which of the two sources of a pair: the first (the original) or the second (the translation).
enum class Side : std::uint8_t { First, Second };

/// 0 for the first source, 1 for the second: the place of each in an array of the two.
constexpr std::size_t IndexOf(Side side) {
    return side == Side::First ? 0 : 1;
}

}  // namespace lexmeld
