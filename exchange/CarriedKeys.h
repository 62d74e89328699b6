#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexmeld {

/// The keys of the message file `replaced` that no keyed line of `written` carries, each once, in
/// `replaced`'s order. Keys are compared and given as bytes: the two files are taken to be in one
/// code page, as a file and the one that replaces it are.
std::vector<std::string> KeysNotCarriedOver(std::string_view replaced, std::string_view written);

}  // namespace lexmeld
