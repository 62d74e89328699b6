#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexmeld {

/// A piece of text for a one-line message, in UTF-8 between double quotes: control characters are
/// written as \xNN, and text longer than `limit` characters is cut with "...".
std::string QuoteText(std::u32string_view text, std::size_t limit = 60);

}  // namespace lexmeld
