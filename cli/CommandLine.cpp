#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

namespace lexmeld::cli {
namespace {

constexpr std::string_view kExitStatus =
    "Exit status: 0 when every file succeeded, 1 when any failed (one line on stderr names each\n"
    "failed file and the reason), 2 for a usage error. A file that fails is left exactly as it was.\n"
    "A progress bar is drawn on stderr when it is a terminal and there is more than one file or a\n"
    "file of 16 MiB or more; --quiet leaves it out, and the notes too.\n";

}  // namespace

std::string CommandFooter(std::string_view about, std::string_view examples) {
    std::string footer(about);
    footer += "\n";
    footer += kExitStatus;
    footer += "\nExamples:\n";
    footer += examples;
    return footer;
}

void AddQuietFlag(CLI::App& command, bool& quiet) {
    command.add_flag("-q,--quiet", quiet, "no progress bar and no notes");
}

void TakesCodePage(CLI::Option& option) {
    option.type_name("NAME")->check(CLI::Validator(
        [](const std::string& name) {
            return CodePageNamed(name)
                       ? std::string()
                       : "unknown code page \"" + name +
                             "\"; the code pages are dos866, win1251 and koi8r (cp866, cp1251, koi8-r and "
                             "other usual names work too)";
        },
        "", "code page"));
}

std::optional<CodePage> CodePageOption(const std::string& name) {
    return name.empty() ? std::nullopt : CodePageNamed(name);
}

}  // namespace lexmeld::cli
