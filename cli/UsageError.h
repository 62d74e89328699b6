#pragma once

#include <stdexcept>

namespace lexmeld::cli {

/// Arguments that do not make a valid command; the program exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lexmeld::cli
