#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/Text.h"

namespace lexmeld {

/// What a length limit counts.
enum class LengthUnit : std::uint8_t {
    Characters,
    /// Bytes of the translation's code page. A message file has one byte per character, so the two
    /// differ only for a text not yet written there, such as an editor's, whose typographic characters
    /// a save may replace by several (an ellipsis by "...").
    Bytes,
};

/// The longest TEXT a translation may have, for texts shown in boxes of a fixed size.
struct LengthLimit {
    std::size_t limit = 0;
    LengthUnit unit = LengthUnit::Characters;
};

/// Why a translation of `characters` characters taking `bytes` bytes is too long for `limit`, or
/// nullopt when it fits.
std::optional<Text> TooLong(std::size_t characters, std::size_t bytes, const LengthLimit& limit);

}  // namespace lexmeld
