#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace lexmeld {

/// The bytes of one input file and the name that messages call it by.
struct ExchangeInput {
    std::string_view bytes;
    std::string name;
};

/// A PO entry that a later entry with the same context (key) overrides, by their lines in the PO file.
struct OverriddenEntry {
    std::string key;  ///< UTF-8
    std::size_t line = 0;
    std::size_t laterLine = 0;
};

/// The bytes of the file a conversion made, and the notes it has for the user (one line each).
struct ExchangeOutput {
    std::string bytes;
    std::vector<Text> notes;
    /// The PO entries read but overridden, for the caller to note in the user's language.
    std::vector<OverriddenEntry> overridden;
};

}  // namespace lexmeld
