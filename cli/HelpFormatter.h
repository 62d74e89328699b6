#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

namespace lexmeld::cli {

/// The widest line the lists of a help text take, in characters.
inline constexpr std::size_t kHelpWidth = 100;

/// CLI11's help, laid out the same in every language: each description of an option, positional or
/// command starts in one column (counted in characters, not bytes) at least two blanks after the
/// name, or on a line of its own when the name is wider, and is wrapped to kHelpWidth; what an option
/// excludes or needs is said at the end of its description, not beside its name.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool positional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_subcommand(const CLI::App* command) const override;

private:
    /// One entry of a list: the name, then the description in its column.
    std::string row(const std::string& name, const std::string& description) const;
};

}  // namespace lexmeld::cli
