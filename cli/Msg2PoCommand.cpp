#include "cli/Msg2PoCommand.h"

#include <CLI/CLI.hpp>

#include "cli/Console.h"
#include "cli/ExchangeJobs.h"
#include "cli/FileWalk.h"
#include "cli/UsageError.h"
#include "exchange/MessagesToPo.h"

namespace lexmeld::cli {
namespace {

constexpr const char* kHelp =
    "Makes a PO file for translation tools (Poedit, Lokalize, OmegaT, Weblate, ...) from message\n"
    "files. Without -t, INPUT is ORIGINAL and the result is a template: every msgstr is empty. With\n"
    "-t ORIGINAL, INPUT is its TRANSLATION and each msgstr holds the translated text.\n"
    "Each key of ORIGINAL gives one entry, from the last line with the key: msgctxt is the key, msgid\n"
    "the TEXT of {KEY}{FIELD}{TEXT} in UTF-8. The comment lines right above the line and a FIELD\n"
    "that is not empty become comments for the translator; a reference names the file and line.\n"
    "A keyed line of another shape gives everything after its key, flagged lexmeld-raw-line, and\n"
    "comes back as written. Keys used twice and keys only TRANSLATION has are noted on stderr.\n"
    "Code pages are detected unless named; a file that detection is unsure about fails. The header\n"
    "records the translation's code page (X-Lexmeld-Code-Page), for po2msg to write it back in.\n"
    "ORIGINAL and INPUT may be folders: their *.msg files are paired by relative path, and a/b.msg\n"
    "gives OUTPUT/a/b.po (a/b.pot without -t).\n";

constexpr const char* kExamples =
    "  lexmeld-cli msg2po english.msg -o messages.pot\n"
    "  lexmeld-cli msg2po -t english.msg russian.msg -o ru.po --language ru\n"
    "  lexmeld-cli msg2po -t english russian -o po --template-encoding cp866\n";

std::string CheckLanguage(const std::string& language) {
    const bool plain = std::all_of(language.begin(), language.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '@' || ch == '-' || ch == '.';
    });
    return plain ? std::string() : "a language is a code such as ru, uk or pt_BR, not \"" + language + "\"";
}

std::vector<ExchangeJob> FolderJobs(const Msg2PoRequest& request, bool withTranslation, Console& console) {
    const std::filesystem::path original(withTranslation ? request.original : request.input);
    const std::filesystem::path translation(withTranslation ? request.input : "");
    std::vector<ExchangeJob> jobs;
    for (const FolderPair& pair : PairFolders(original, translation, false, console)) {
        ExchangeJob job;
        job.original = original / pair.relative;
        job.output = std::filesystem::path(request.output) / pair.relative;
        job.output.replace_extension(withTranslation ? ".po" : ".pot");
        job.referenceName = pair.relative.generic_string();
        job.reported = job.original;
        if (pair.inSecond) {
            job.other = translation / pair.relative;
            job.reported = *job.other;
        } else if (withTranslation) {
            console.note((translation / pair.relative).string() + " does not exist; " + job.output.string() +
                         " gets no translations");
        }
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) {
        console.note("no *.msg files in " + original.string());
    }
    return jobs;
}

}  // namespace

CLI::App* AddMsg2PoCommand(CLI::App& app, Msg2PoRequest& request, bool& quiet,
                           const std::string& exitStatus) {
    CLI::App* command = app.add_subcommand("msg2po", "Make a PO file (or template) for translation tools.");
    command->add_option("-t,--template", request.original, "ORIGINAL, whose TRANSLATION INPUT is")
        ->type_name("ORIGINAL");
    command->add_option("INPUT", request.input, "ORIGINAL, or its TRANSLATION with -t: a file or a folder")
        ->required()
        ->type_name("");
    command->add_option("-o,--output", request.output, "the PO file, or the folder for them")
        ->required()
        ->type_name("OUTPUT");
    TakesCodePage(*command->add_option("--encoding", request.encoding,
                                       "the code page of TRANSLATION (without -t: the one the translation "
                                       "will be written in), recorded in the header"));
    TakesCodePage(
        *command->add_option("--template-encoding", request.templateEncoding, "the code page of ORIGINAL"));
    command->add_option("--language", request.language, "the header's Language, such as ru or uk")
        ->type_name("LL")
        ->check(CLI::Validator(CheckLanguage, "", "language code"));
    command->add_flag("-q,--quiet", quiet, "no progress bar and no notes");
    command->footer(std::string(kHelp) + "\n" + exitStatus + "\nExamples:\n" + kExamples);
    return command;
}

int RunMsg2Po(const Msg2PoRequest& request, Console& console) {
    const bool withTranslation = !request.original.empty();
    const std::string& original = withTranslation ? request.original : request.input;
    std::error_code ignored;
    for (const std::string& source : {original, withTranslation ? request.input : std::string()}) {
        if (!source.empty() && !std::filesystem::exists(source, ignored)) {
            console.fail(source, "no such file or folder");
        }
    }
    if (console.anyFailed()) {
        return console.exitCode();
    }
    const bool folders = std::filesystem::is_directory(original, ignored);
    if (withTranslation && std::filesystem::is_directory(request.input, ignored) != folders) {
        throw UsageError("ORIGINAL and TRANSLATION must both be files or both be folders");
    }
    std::vector<ExchangeJob> jobs;
    if (folders) {
        if (std::filesystem::exists(request.output, ignored) &&
            !std::filesystem::is_directory(request.output, ignored)) {
            throw UsageError("--output must name a folder when ORIGINAL is a folder");
        }
        jobs = FolderJobs(request, withTranslation, console);
    } else {
        ExchangeJob job;
        job.original = original;
        if (withTranslation) {
            job.other = request.input;
        }
        job.output = request.output;
        job.referenceName = job.original.filename().string();
        job.reported = request.input;
        jobs.push_back(std::move(job));
    }

    MessagesToPoOptions options;
    options.templateCodePage = CodePageOption(request.templateEncoding);
    options.translationCodePage = CodePageOption(request.encoding);
    options.language = request.language;
    options.generator = "lexmeld-cli " LEXMELD_VERSION;
    return RunExchangeJobs(
        jobs,
        [options](const ExchangeInput& originalFile, const ExchangeInput* translation,
                  const ExchangeJob& job) {
            MessagesToPoOptions forJob = options;
            forJob.referenceName = job.referenceName;
            return MessagesToPo(originalFile, translation, forJob);
        },
        console);
}

}  // namespace lexmeld::cli
