#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexmeld {

/// The bytes of one input file and the name that messages call it by.
struct ExchangeInput {
    std::string_view bytes;
    std::string name;
};

/// The bytes of the file a conversion made, and the notes it has for the user (one line each).
struct ExchangeOutput {
    std::string bytes;
    std::vector<std::string> notes;
};

}  // namespace lexmeld
