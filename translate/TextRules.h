#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "common/Text.h"
#include "translate/Entry.h"

namespace lexmeld {

/// Why `text` cannot be an entry's translation: a line break would end the message line, and in a
/// line of the shape {KEY}{FIELD}{TEXT} (not `raw`) a brace would end the text or change the
/// line's shape. nullopt when it can.
std::optional<Text> RefusedText(std::string_view text, bool raw);

/// An Unencodable finding for each character of the UTF-8 `text` that `codePage` cannot hold.
std::vector<EntryFinding> UnencodableCharacters(std::string_view text, CodePage codePage);

}  // namespace lexmeld
