#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "common/Text.h"

namespace lexmeld {

/// A run that could not be completed; what() is a reason a user can read, in English.
class Error : public std::runtime_error {
public:
    /// A reason that reads the same in every language.
    using std::runtime_error::runtime_error;
    /// A reason that the program shows in the user's language.
    explicit Error(const Text& reason)
        : std::runtime_error(reason.english()), m_reason(std::make_shared<const Text>(reason)) {}

    /// The reason, to be shown with Text::translated().
    Text reason() const { return m_reason ? *m_reason : Text(what()); }

private:
    std::shared_ptr<const Text> m_reason;
};

}  // namespace lexmeld
