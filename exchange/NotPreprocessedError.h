#pragma once

#include <cstddef>
#include <string>

#include "common/Error.h"

namespace lexmeld {

/// A message file with a line that the preprocessing pass joins to the line above. The exchange
/// would take such a line for a message of its own and write it back after the translation of the
/// line above, so it refuses the file until it is preprocessed.
class NotPreprocessedError : public Error {
public:
    /// `line`: the 1-based line that continues the line above, in the file called `name`.
    NotPreprocessedError(std::string name, std::size_t line);

    const std::string& name() const { return m_name; }
    std::size_t line() const { return m_line; }

private:
    std::string m_name;
    std::size_t m_line;
};

}  // namespace lexmeld
