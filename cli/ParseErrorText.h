#pragma once

#include <string>

namespace CLI {
class ParseError;
}  // namespace CLI

namespace lexmeld::cli {

/// What a usage error of CLI11 says, in the user's language: a required option or argument missing,
/// an unexpected argument, an option without its value or with too many, a value not among those
/// allowed, options that exclude or need each other. Any other error keeps CLI11's English.
std::string ParseErrorText(const CLI::ParseError& error);

}  // namespace lexmeld::cli
