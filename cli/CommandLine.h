#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace lexmeld::cli {

/// An option or argument a command declared, to say more about it. Each call says it as the parser
/// takes it and returns the option again.
class DeclaredOption {
public:
    explicit DeclaredOption(CLI::Option& option) : m_option(&option) {}

    /// It must be given.
    DeclaredOption& required();
    /// The name the help gives its value; empty for none.
    DeclaredOption& valueName(const std::string& name);
    /// Its value must be one of `values`, which the help lists.
    DeclaredOption& oneOf(std::vector<std::string> values);
    /// Its value must pass `check`, which returns an empty text for a good value and what is wrong
    /// otherwise; `kind` names such values in the parser's own messages.
    DeclaredOption& checkedBy(std::function<std::string(const std::string&)> check, const std::string& kind);
    /// It cannot be given together with `other`.
    DeclaredOption& excludes(const DeclaredOption& other);
    /// It can be given only together with `other`.
    DeclaredOption& needs(const DeclaredOption& other);

private:
    CLI::Option* m_option;
};

/// A command's part of the command line: its options, arguments and help. The commands declare
/// themselves through it, so that the parser's large header is compiled in a few files only.
class CommandOptions {
public:
    /// Adds the command `name`, which `description` says in a line, to `parent`.
    CommandOptions(CLI::App& parent, const std::string& name, const std::string& description);

    /// An option (a name starting with "-") or a positional argument that takes one value.
    DeclaredOption option(const std::string& names, std::string& value, const std::string& help);
    DeclaredOption option(const std::string& names, std::size_t& value, const std::string& help);
    /// One that takes every value given.
    DeclaredOption option(const std::string& names, std::vector<std::string>& values,
                          const std::string& help);
    /// One whose value goes to `take` as it is parsed.
    DeclaredOption option(const std::string& names, const std::function<void(const std::string&)>& take,
                          const std::string& help);
    /// A flag, set when it is given.
    DeclaredOption flag(const std::string& names, bool& value, const std::string& help);
    /// The text the help shows under the options.
    void footer(const std::string& text);

    CLI::App& app() { return *m_command; }

private:
    CLI::App* m_command;
};

/// The text under a command's options: what it does in more words, the exit status (the same for
/// every command) and examples.
std::string CommandFooter(std::string_view about, std::string_view examples);

/// Lays the help out with HelpFormatter and puts the words CLI11 writes around it ("Usage", "Options",
/// "REQUIRED", ...) and the description of --help into the user's language, for `root` and the
/// commands added to it later.
void TranslateHelpFrame(CLI::App& root);

/// Adds -q/--quiet to a command, and lists its --help in the command's translated group of options.
void AddQuietFlag(CLI::App& command, bool& quiet);

/// Adds --encoding and --template-encoding, which take code page names (any name CodePageNamed knows),
/// with what each names for the command, and --force-encoding, which has the files read in the code
/// pages named for them even where their text clearly reads as another.
void AddEncodingOptions(CommandOptions& command, std::string& encoding, const char* encodingHelp,
                        std::string& templateEncoding, const char* templateEncodingHelp, bool& force);

/// Adds -o/--output OUTPUT, which the command requires; `help` says what it names.
void AddOutputOption(CommandOptions& command, std::string& output, const char* help);

/// The code page a name stands for; nullopt for an empty name.
std::optional<CodePage> CodePageOption(const std::string& name);

}  // namespace lexmeld::cli
