#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "messages/LineBuffer.h"

namespace lexmeld {

/// A key that more than one message line of one source carries.
struct DuplicateKey {
    int source = 1;                  ///< 1 for the first source, 2 for the second
    std::string key;
    std::vector<std::size_t> lines;  ///< 1-based line numbers, ascending
    std::size_t winner = 0;          ///< the line a lookup returns (the last of them)
};

/// How the keys of two sources relate. Computed without touching either buffer.
struct KeyReport {
    std::vector<std::string> untranslated;  ///< keys of the first with no line in the second, first-seen order
    std::vector<std::string> obsolete;      ///< keys of the second that the first does not use, first-seen order
    std::vector<DuplicateKey> duplicates;   ///< the first source's, then the second's, by first line
    std::size_t paired = 0;                 ///< message lines of the first whose key the second has
};

KeyReport BuildKeyReport(const LineBuffer& first, const LineBuffer& second);

}  // namespace lexmeld
