/*
 * Runs one command of the program from argument list to exit status. Each command declares its
 * options on a shared parser; after parsing, the one command selected is looked up by index and
 * run with a Console. Wrong usage ends in UsageFailure, whether found before, during or after
 * parsing, and other exceptions from a command become a failure message.
 */
#include "cli/RunCli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <memory>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "cli/ParseErrorText.h"
#include "cli/UsageError.h"

namespace lexmeld::cli {
namespace {

int UsageFailure(std::ostream& err, const std::string& reason, const std::string& command) {
    // An empty command gives "lexmeld-cli --help", "preprocess" gives "lexmeld-cli preprocess
    // --help".
    const std::string help = "lexmeld-cli " + command + (command.empty() ? "" : " ") + "--help";
    err << "lexmeld-cli: " << OneLine(reason) << '\n'
        << Fill(Tr("Run \"%1\" for the options and an example."), {help}) << '\n';
    return kExitUsage;
}

/// "preprocess, combine and check".
std::string ListOfNames(const std::vector<std::string>& names) {
    std::string list;
    // Joins all names but the last: for a, b and c the list is "a, b", and Fill adds " and c".
    // Writing i + 1 < size() avoids the wraparound that size() - 1 would have for no names.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        list += i == 0 ? "" : ", ";
        list += names[i];
    }
    return names.size() < 2 ? list + (names.empty() ? "" : names.back())
                            : Fill(Tr("%1 and %2"), {list, names.back()});
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    CLI::App app(Tr("lexmeld-cli: preprocess, combine and check translators' message files in batches, and\n"
                    "exchange them with PO translation tools."),
                 "lexmeld-cli");
    TranslateHelpFrame(app);
    app.require_subcommand(1);
    app.set_version_flag("--version", "lexmeld-cli " LEXMELD_VERSION,
                         Tr("Display program version information and exit"));
    app.footer(CommandFooter(Tr("Run \"lexmeld-cli COMMAND --help\" for a command's options and examples.\n"),
                             "  lexmeld-cli preprocess --convert dos866-win1251 --backup texts\n"
                             "  lexmeld-cli combine english russian -o bilingual\n"
                             "  lexmeld-cli msg2po -t english.msg russian.msg -o ru.po\n"));

    // One flag for all commands; it must outlive parsing, which sets it.
    bool quiet = false;
    const std::vector<std::unique_ptr<Command>> commands = AllCommands();
    std::vector<CLI::App*> declared;
    std::vector<std::string> names;
    for (const std::unique_ptr<Command>& command : commands) {
        CLI::App& declaredCommand = command->declare(app);
        AddQuietFlag(declaredCommand, quiet);
        // `declared`, `names` and `commands` run in parallel: the index found after parsing is
        // used in all three.
        declared.push_back(&declaredCommand);
        names.push_back(declaredCommand.get_name());
    }

    // CLI11 would only say that a command is required.
    if (!args.empty() && !args.front().empty() && args.front().front() != '-' &&
        std::find(names.begin(), names.end(), args.front()) == names.end()) {
        // A first argument that is empty or starts with "-", such as --version, does not come here
        // but goes to the parser.
        return UsageFailure(
            err, Fill(Tr("unknown command \"%1\"; the commands are %2"), {args.front(), ListOfNames(names)}),
            "");
    }

    try {
        // This overload of CLI11 takes the arguments last first, hence the reverse iterators.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for --help and --version too, with the exit code of success; exit() then
        // prints the text and returns 0.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(error, out, err);
        }
        // When the error arose within a command, the hint points to that command's help instead of
        // the general one.
        const std::vector<CLI::App*> selected = app.get_subcommands();
        return UsageFailure(err, ParseErrorText(error), selected.empty() ? "" : selected.front()->get_name());
    }

    // require_subcommand(1) lets parsing succeed only with a command, so the search finds one and
    // the index is in range.
    const auto chosen =
        std::find_if(declared.begin(), declared.end(), [](const CLI::App* c) { return c->parsed(); });
    const std::size_t index = static_cast<std::size_t>(chosen - declared.begin());
    Console console(out, err, errIsTerminal, quiet);
    try {
        // A named object, so that it lasts until run() has returned.
        const InterruptHandling interrupts(commands[index]->onInterrupt());
        return commands[index]->run(console);
    } catch (const UsageError& error) {
        // This handler stands before the general one because handlers are tried in order, and
        // wrong usage has its own exit status.
        return UsageFailure(err, error.what(), names[index]);
    } catch (const std::exception& error) {
        console.endBatch();
        err << "lexmeld-cli: " << OneLine(ReasonOf(error)) << '\n';
        return kExitFailure;
    }
}

}  // namespace lexmeld::cli
