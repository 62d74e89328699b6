/*
 * Pairs the message lines of two files, or of two folders file by file, and writes each combined
 * result out as it is made. The parser stores the arguments straight into the command's fields, so
 * declare() has to come before run() and the command has to outlive parsing. run() then turns the
 * flags into options and hands RunPairJobs two callbacks: one notes a missing second file, the
 * other loads a job's sources and streams the result through Combine(). A job that cannot go on
 * leaves Combine() as an exception.
 */
#include <optional>
#include <string>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Messages.h"
#include "cli/PairJobs.h"
#include "cli/ResultOutput.h"
#include "combine/CombineRun.h"
#include "messages/LineBuffer.h"
#include "common/Error.h"

namespace lexmeld::cli {
namespace {

void Combine(const PairJob& job, const CombineOptions& options, const Progress& progress, Console& console) {
    // Comes before any reading, so a refused job has touched no file. A job without a second file
    // puts an empty path in its place. The first path is dereferenced without a test, here and
    // below, so each job must have one.
    if (const std::optional<std::string> refusal =
            OutputIsASource(job.output, {*job.first, job.second.value_or(std::filesystem::path())})) {
        throw Error(*refusal);
    }
    LineBuffer first;
    LineBuffer second;
    first.loadFromFile(*job.first);
    // Without a second file this buffer stays empty. The first source is not copied into it, so
    // pairing a file with itself is left to the calls below.
    if (job.second) {
        second.loadFromFile(*job.second);
    }
    RequireASource(first, second);  // before any output is opened
    // The result goes to its file as it is made: it is never held whole beside the two sources.
    WriteResult(
        job.output, [&](OutputSink& sink) { CombineToSink(first, second, sink, options, progress); },
        console);
}

/// What combine was asked to do.
struct CombineRequest {
    CombineOptions options;
    std::string first;
    std::string second;  // empty: the first is paired with itself
    std::string output;
};

// Only marked for translation here: a constant is fixed before the language is known, so declare()
// passes it through Tr() when the help is built.
constexpr const char* kHelp = TrNoop(
    "Writes, for every message line of FIRST, the line itself (commented out with \"#\" unless\n"
    "--no-comment) and the line of SECOND with the same key, as the window's \"Combine\" button\n"
    "does. Without SECOND, FIRST is paired with itself.\n"
    "FIRST and SECOND may be folders: their *.msg files are paired by relative path and each file\n"
    "of FIRST gives OUTPUT/<relative path> (folders are created as needed). A file of FIRST that\n"
    "SECOND lacks is paired with itself, as a missing second source is in the window, and a note\n"
    "says so; files only SECOND has are left out.\n"
    "OUTPUT may not be FIRST or SECOND (the same file or folder under any name). A file is\n"
    "replaced by putting a new file in its place in one step: another name of the old file (a hard\n"
    "link) keeps the old content, and a note says so.\n");

// Left unmarked for translation, as command lines read the same in every language.
constexpr const char* kExamples =
    "  lexmeld-cli combine english.msg russian.msg -o bilingual.msg\n"
    "  lexmeld-cli combine english russian -o bilingual --template --empty-line\n";

class CombineCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CommandOptions command(app, "combine", Tr("Pair the lines of two message files by key."));
        command.option("FIRST", m_request.first, Tr("the first source: a file or a folder"))
            .required()
            .valueName("");
        command.option("SECOND", m_request.second, Tr("the second source (default: FIRST again)"))
            .valueName("");
        AddOutputOption(command, m_request.output,
                        Tr("the combined file (\"-\": the standard output), or the folder for them"));
        command.flag("--no-combine", m_noCombine,
                     Tr("leave out the lines of SECOND (\"Combine files\" off)"));
        command.flag("--template", m_request.options.addTemplate,
                     Tr("add {KEY}{}{} after each pair (\"Add {xxx}{}{}\")"));
        command.flag("--empty-line", m_request.options.addEmptyLine, Tr("add an empty line after each pair"));
        command.flag("--no-comment", m_noComment, Tr("do not comment the lines of FIRST out with \"#\""));
        command.footer(CommandFooter(Tr(kHelp), kExamples));
        return command.app();
    }

    // Replaces the base class's EndAtOnce, because this command writes files and an interrupt
    // should not cut one short.
    InterruptMode onInterrupt() const override { return InterruptMode::StopBetweenFiles; }

    int run(Console& console) override {
        // The flags switch things off while the options switch them on, so both are inverted once
        // parsing is over. With --no-comment given, m_noComment is true and addComment becomes
        // false; with no flags, both options are true.
        m_request.options.combineFiles = !m_noCombine;
        m_request.options.addComment = !m_noComment;
        PairRequest pairs({"FIRST", "SECOND"}, m_request.first, m_request.second, m_request.output);
        pairs.outputNotASource = true;
        pairs.noJobsNote = Tr("no *.msg files in %1");
        pairs.inFolders = [this](PairJob& job, Console& notes) {
            // When SECOND was left out, pairing with itself is what the user asked for, so only a
            // counterpart missing from a given SECOND earns a note.
            if (!job.second && !m_request.second.empty()) {
                notes.note(Fill(Tr("%1 does not exist; %2 is paired with itself"),
                                  {(std::filesystem::path(m_request.second) / job.relative).string(),
                                   job.first->string()}));
            }
            return true;
        };
        return RunPairJobs(pairs, console, [&](const PairJob& job, const Progress& progress) {
            Combine(job, m_request.options, progress, console);
        });
    }

private:
    CombineRequest m_request;
    // Kept apart from m_request.options because the parser can only set a flag to true when it is
    // given, while the option needs the opposite value.
    bool m_noCombine = false;
    bool m_noComment = false;
};

}  // namespace

std::unique_ptr<Command> MakeCombineCommand() {
    return std::make_unique<CombineCommand>();
}

}  // namespace lexmeld::cli
