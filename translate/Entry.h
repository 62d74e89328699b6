#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Text.h"
#include "translate/WordDiff.h"

namespace lexmeld {

enum class EntryState : std::uint8_t {
    Untranslated,
    Translated,
    /// Translated, but to be looked at again: set by a changed original.
    NeedsReview,
    /// A key only the translation has.
    Obsolete,
};

/// Something about an entry the translator should know.
struct EntryFinding {
    enum class Kind {
        /// More than one line of a file has the key; the last counts.
        DuplicateKey,
        /// The entry's line continues on the next line: the file is not preprocessed.
        ContinuedLine,
        /// The translation holds a character its code page cannot hold.
        Unencodable,
    };
    Kind kind = Kind::DuplicateKey;
    /// What it is, in a sentence (Text::translated() for the user's language).
    Text text;
    /// For Unencodable: the character and its 1-based place among the translation's characters.
    char32_t character = 0;
    std::size_t position = 0;
};

/// "No line" for the line numbers of an entry.
inline constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

}  // namespace lexmeld
