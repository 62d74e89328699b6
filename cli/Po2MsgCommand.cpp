#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExchangeJobs.h"
#include "cli/FileWalk.h"
#include "cli/Messages.h"
#include "exchange/PoToMessages.h"
#include "exchange/Substitution.h"

namespace lexmeld::cli {
namespace {

/// What po2msg was asked to do.
struct Po2MsgRequest {
    std::string po;
    std::string original;
    std::string output;
    std::string encoding;
    std::string templateEncoding;
    std::string untranslated = "original";
    bool fuzzy = false;
    bool substitute = false;
    bool forceEncoding = false;
};

constexpr const char* kHelp = TrNoop(
    "Writes the message file that a PO file gives, following ORIGINAL line by line: its comment,\n"
    "empty and unkeyed lines are kept, and each message line becomes {KEY}{FIELD}{msgstr} (a line\n"
    "of another shape: its start up to the key, then msgstr), with CR LF line ends. It is written\n"
    "in the code page of --encoding, else the one the PO header records, else ORIGINAL's.\n"
    "Keys without a translation, or with a fuzzy one (unless --fuzzy), keep ORIGINAL's line, as\n"
    "do earlier lines with a key used again; --untranslated skip leaves all those lines out.\n"
    "A character the code page cannot hold, or a msgstr with a line break or a brace, fails the\n"
    "file, naming each with its PO line and key; nothing is written then. --substitute writes, for\n"
    "a character the code page lacks:\n");

constexpr const char* kHelpEnd = TrNoop(
    "and notes how many of each it replaced. Entries whose key ORIGINAL no longer has are noted as\n"
    "obsolete and not written.\n"
    "ORIGINAL and PO may be folders: ORIGINAL's a/b.msg is paired with PO/a/b.po and gives\n"
    "OUTPUT/a/b.msg; a file without its PO file is noted and left out.\n");

constexpr const char* kExamples =
    "  lexmeld-cli po2msg -t english.msg ru.po -o russian.msg\n"
    "  lexmeld-cli po2msg -t english po -o russian --encoding koi8r --substitute\n";

std::vector<ExchangeJob> FolderJobs(const Po2MsgRequest& request, Console& console) {
    const std::filesystem::path original(request.original);
    std::vector<ExchangeJob> jobs;
    for (const FolderPair& pair : PairFolders(original, {}, false, console)) {
        std::filesystem::path po = std::filesystem::path(request.po) / pair.relative;
        po.replace_extension(".po");
        std::error_code ignored;
        if (!std::filesystem::exists(po, ignored)) {
            console.note(Fill(Tr("%1 does not exist; nothing is written for %2"),
                              {po.string(), (original / pair.relative).string()}));
            continue;
        }
        ExchangeJob job;
        job.original = original / pair.relative;
        job.other = po;
        job.output = std::filesystem::path(request.output) / pair.relative;
        job.reported = po;
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) {
        console.note(Fill(Tr("no *.msg files with a PO file in %1"), {original.string()}));
    }
    return jobs;
}

class Po2MsgCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CLI::App& command = *app.add_subcommand("po2msg", Tr("Write the message file a PO file gives."));
        command
            .add_option("-t,--template", m_request.original,
                        Tr("ORIGINAL, the message file the PO file was made from"))
            ->required()
            ->type_name("ORIGINAL");
        command.add_option("PO", m_request.po, Tr("the PO file, or a folder of them"))
            ->required()
            ->type_name("");
        command.add_option("-o,--output", m_request.output, Tr("the message file (\"-\": the standard output), or the folder for them"))
            ->required()
            ->type_name("OUTPUT");
        TakesCodePage(
            *command.add_option("--encoding", m_request.encoding, Tr("the code page of the output")));
        TakesCodePage(*command.add_option("--template-encoding", m_request.templateEncoding,
                                          Tr("the code page of ORIGINAL")));
        AddForceEncodingFlag(command, m_request.forceEncoding);
        command
            .add_option("--untranslated", m_request.untranslated,
                        Tr("original: write ORIGINAL's line for a key without a translation (the "
                           "default); skip: leave it out"))
            ->type_name("WHAT")
            ->check(CLI::IsMember({"original", "skip"}));
        command.add_flag("--fuzzy", m_request.fuzzy, Tr("use translations marked fuzzy"));
        command.add_flag("--substitute", m_request.substitute,
                         Tr("replace typographic characters the output code page lacks (see below)"));
        command.footer(CommandFooter(std::string(Tr(kHelp)) + SubstitutionTable() + Tr(kHelpEnd), kExamples));
        return command;
    }

    InterruptMode onInterrupt() const override { return InterruptMode::StopBetweenFiles; }

    int run(Console& console) override {
        const std::optional<bool> folders = SourcesAreFolders(m_request.original, m_request.po,
                                                              m_request.output, {"ORIGINAL", "PO"}, console);
        if (!folders) {
            return console.exitCode();
        }
        std::vector<ExchangeJob> jobs;
        if (*folders) {
            jobs = FolderJobs(m_request, console);
        } else {
            ExchangeJob job;
            job.original = m_request.original;
            job.other = m_request.po;
            job.output = m_request.output;
            job.reported = m_request.po;
            jobs.push_back(std::move(job));
        }

        PoToMessagesOptions options;
        options.templateCodePage = CodePageOption(m_request.templateEncoding);
        options.outputCodePage = CodePageOption(m_request.encoding);
        options.trustNamedCodePages = m_request.forceEncoding;
        options.useFuzzy = m_request.fuzzy;
        options.skipUntranslated = m_request.untranslated == "skip";
        options.substitute = m_request.substitute;
        return RunExchangeJobs(
            jobs,
            [options](const ExchangeInput& original, const ExchangeInput* po, const ExchangeJob& /*job*/) {
                return PoToMessages(original, *po, options);
            },
            console);
    }

private:
    Po2MsgRequest m_request;
};

}  // namespace

std::unique_ptr<Command> MakePo2MsgCommand() {
    return std::make_unique<Po2MsgCommand>();
}

}  // namespace lexmeld::cli
