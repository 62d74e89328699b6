#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace lexmeld::cli {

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
void AddEncodingOptions(CLI::App& command, std::string& encoding, const char* encodingHelp,
                        std::string& templateEncoding, const char* templateEncodingHelp, bool& force);

/// Adds -o/--output OUTPUT, which the command requires; `help` says what it names.
void AddOutputOption(CLI::App& command, std::string& output, const char* help);

/// The code page a name stands for; nullopt for an empty name.
std::optional<CodePage> CodePageOption(const std::string& name);

}  // namespace lexmeld::cli
