#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace lexmeld {

/// The XML tags of a text (see ForEachTag).
std::vector<std::u32string_view> FindTags(std::u32string_view text);

/// Why the tags of a translation differ from the original's, or nullopt when they match: the same
/// tags with the same attributes in the same order, except that the values of title, dir and lang
/// (and alt of img) may be translated. An original that is one tag without attributes as a whole
/// is not checked; tags added to an original without any are a difference.
std::optional<Text> XmlTagsMismatch(std::u32string_view original, std::u32string_view translation);

}  // namespace lexmeld
