/*
 * Wraps CLI11 so that commands can declare options, arguments and help without including its
 * header. CommandOptions adds a subcommand and returns a DeclaredOption for each entry, whose
 * chained calls pass further rules on to the parser. Most entries are bound by reference to a
 * command's own variables, which are filled during parsing and must still exist then.
 * TranslateHelpFrame() has to run on the root before any command is added, since CLI11 copies its
 * settings into a subcommand when that is made.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include "cli/HelpFormatter.h"
#include "cli/Messages.h"

namespace lexmeld::cli {
namespace {

constexpr const char* kExitStatus = TrNoop(
    "Exit status: 0 when every file succeeded, 1 when any failed (one line on stderr names each\n"
    "failed file and the reason), 2 for a usage error, 130 after Ctrl-C and 143 after SIGTERM. A\n"
    "file that fails is left exactly as it was.\n"
    "A progress bar is drawn on stderr when it is a terminal and there is more than one file or a\n"
    "file of 16 MiB or more; --quiet leaves it out, and the notes too.\n");

constexpr const char* kHelpFlag = TrNoop("Print this help message and exit");

/// Makes an option take a code page name (any name CodePageNamed knows).
void TakesCodePage(DeclaredOption option) {
    // CLI11 takes an empty text from a validator as success and anything else as the error to
    // show. A bad name is therefore refused during parsing, before the command runs.
    option.valueName("NAME").checkedBy(
        [](const std::string& name) {
            return CodePageNamed(name)
                       ? std::string()
                       : Fill(Tr("unknown code page \"%1\"; the code pages are dos866, win1251 and koi8r "
                                 "(cp866, cp1251, koi8-r and other usual names work too)"),
                              {name});
        },
        "code page");
}

}  // namespace

DeclaredOption& DeclaredOption::required() {
    m_option->required();
    return *this;
}

DeclaredOption& DeclaredOption::valueName(const std::string& name) {
    m_option->type_name(name);
    return *this;
}

DeclaredOption& DeclaredOption::oneOf(std::vector<std::string> values) {
    // No filter is given to IsMember, so a value has to match one of the list exactly, upper and
    // lower case included.
    m_option->check(CLI::IsMember(std::move(values)));
    return *this;
}

DeclaredOption& DeclaredOption::checkedBy(std::function<std::string(const std::string&)> check,
                                          const std::string& kind) {
    // CLI11 lets a validator rewrite the value, but the check sees it as const, so the value stays
    // as typed. The check is moved into the validator because it runs later, at parsing, when the
    // caller's copy may be gone.
    m_option->check(
        CLI::Validator([check = std::move(check)](std::string& value) { return check(value); }, "", kind));
    return *this;
}

DeclaredOption& DeclaredOption::excludes(const DeclaredOption& other) {
    // CLI11 records an exclusion on both options, so one call for a pair is enough.
    m_option->excludes(other.m_option);
    return *this;
}

DeclaredOption& DeclaredOption::needs(const DeclaredOption& other) {
    // Unlike an exclusion this works one way: the other option can still be given alone.
    m_option->needs(other.m_option);
    return *this;
}

// The parent owns the subcommand and m_command merely points to it, so this object and the App it
// returns are good only while the parent lives.
CommandOptions::CommandOptions(CLI::App& parent, const std::string& name, const std::string& description)
    : m_command(parent.add_subcommand(name, description)) {}

DeclaredOption CommandOptions::option(const std::string& names, std::string& value, const std::string& help) {
    // The variable is left alone when the option is not given, so its initial value serves as the
    // default.
    return DeclaredOption(*m_command->add_option(names, value, help));
}

DeclaredOption CommandOptions::option(const std::string& names, std::size_t& value, const std::string& help) {
    return DeclaredOption(*m_command->add_option(names, value, help));
}

DeclaredOption CommandOptions::option(const std::string& names, std::vector<std::string>& values,
                                      const std::string& help) {
    return DeclaredOption(*m_command->add_option(names, values, help));
}

DeclaredOption CommandOptions::option(const std::string& names,
                                      const std::function<void(const std::string&)>& take,
                                      const std::string& help) {
    // Nothing is stored here; the callback runs during parsing, and not at all when the option is
    // absent.
    return DeclaredOption(*m_command->add_option_function<std::string>(names, take, help));
}

DeclaredOption CommandOptions::flag(const std::string& names, bool& value, const std::string& help) {
    return DeclaredOption(*m_command->add_flag(names, value, help));
}

void CommandOptions::footer(const std::string& text) {
    m_command->footer(text);
}

// The first text must come in translated already, while the exit status is translated here. The
// commands' help texts end in a line break, so the one added after them gives an empty line
// between the sections.
std::string CommandFooter(std::string_view about, std::string_view examples) {
    std::string footer(about);
    footer += "\n";
    footer += Tr(kExitStatus);
    footer += "\n";
    footer += Tr("Examples:");
    footer += "\n";
    footer += examples;
    return footer;
}

void TranslateHelpFrame(CLI::App& root) {
    // The formatter is replaced before the labels are set, as labels belong to the formatter and
    // would be lost with the old one.
    root.formatter(std::make_shared<HelpFormatter>());
    const std::shared_ptr<CLI::FormatterBase> formatter = root.get_formatter();
    // The words of CLI11's help; names of options and commands and the names of their values stay.
    formatter->label("Usage", Tr("Usage"));
    formatter->label("OPTIONS", Tr("OPTIONS"));
    formatter->label("SUBCOMMAND", Tr("SUBCOMMAND"));
    formatter->label("Positionals", Tr("Positionals"));
    formatter->label("REQUIRED", Tr("REQUIRED"));
    // Reaches only options made from now on, in the root and in commands added later.
    root.option_defaults()->group(Tr("Options"));
    // A subcommand takes its group from its parent when it is made, so this becomes the heading
    // the commands are listed under.
    root.group(Tr("Subcommands"));
    // The root's --help was made along with the root, before the defaults above changed, so its
    // group is set by hand. Later commands copy its description.
    root.get_help_ptr()->description(Tr(kHelpFlag))->group(Tr("Options"));
}

void AddQuietFlag(CLI::App& command, bool& quiet) {
    // A command makes its --help before it takes the group its options go into.
    command.get_help_ptr()->group(Tr("Options"));
    command.add_flag("-q,--quiet", quiet, Tr("no progress bar and no notes"));
}

void AddEncodingOptions(CommandOptions& command, std::string& encoding, const char* encodingHelp,
                        std::string& templateEncoding, const char* templateEncodingHelp, bool& force) {
    TakesCodePage(command.option("--encoding", encoding, encodingHelp));
    TakesCodePage(command.option("--template-encoding", templateEncoding, templateEncodingHelp));
    command.flag("--force-encoding", force,
                 Tr("read each file in the code page --encoding or --template-encoding names for it, "
                    "even where its text reads as another"));
}

void AddOutputOption(CommandOptions& command, std::string& output, const char* help) {
    command.option("-o,--output", output, help).required().valueName("OUTPUT");
}

std::optional<CodePage> CodePageOption(const std::string& name) {
    // An empty name means the option was not given. An unknown name yields no code page either, so
    // callers can tell the two apart only because TakesCodePage() refuses unknown names at
    // parsing.
    return name.empty() ? std::nullopt : CodePageNamed(name);
}

}  // namespace lexmeld::cli
