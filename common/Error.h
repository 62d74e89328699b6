#pragma once

#include <stdexcept>

namespace lexmeld {

/// A run that could not be completed; what() is a reason a user can read.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lexmeld
