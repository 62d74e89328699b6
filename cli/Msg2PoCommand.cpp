/*
 * Turns lexmeld message files into PO files, or into templates when no translation is named, as
 * the msg2po command. Parsing fills one request through the options that declare() binds, and
 * run() reads that request afterwards, so the two must come in that order on the same object.
 * run() describes the sources as a PairRequest, adds a callback that completes each job found in
 * folders, and hands RunExchangeJobs a function that converts one pair with MessagesToPo. Options
 * common to the whole run are set once; the reference name and the earlier version are added for
 * each job.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExchangeJobs.h"
#include "cli/Messages.h"
#include "common/FileReader.h"
#include "exchange/MessagesToPo.h"

namespace lexmeld::cli {
namespace {

/// What msg2po was asked to do.
struct Msg2PoRequest {
    std::string input;     // TRANSLATION with a template, else ORIGINAL
    std::string original;  // -t; empty when not given
    std::string output;
    std::string encoding;
    std::string templateEncoding;
    std::string language;
    std::string previous;  // --previous; empty when not given
    bool forceEncoding = false;
};

// Kept in English here and translated by Tr(kHelp) in declare(), because this constant is built at
// compile time, before any locale is known. The text is also the lookup key in the catalogs:
// changing one word leaves it untranslated until the catalogs follow.
constexpr const char* kHelp = TrNoop(
    "Makes a PO file for translation tools (Poedit, Lokalize, OmegaT, Weblate, ...) from message\n"
    "files. Without -t, INPUT is ORIGINAL and the result is a template: every msgstr is empty. With\n"
    "-t ORIGINAL, INPUT is its TRANSLATION and each msgstr holds the translated text.\n"
    "Each key of ORIGINAL gives one entry, from the last line with the key: msgctxt is the key, msgid\n"
    "the TEXT of {KEY}{FIELD}{TEXT} in UTF-8. The comment lines right above the line and a FIELD\n"
    "that is not empty become comments for the translator; a reference names the file and line.\n"
    "A keyed line of another shape gives everything after its key, flagged lexmeld-raw-line, and\n"
    "comes back as written. Keys used twice and keys only TRANSLATION has are noted on stderr.\n"
    "An entry whose original text takes printf arguments (%s, %d, %1$s, ...) is flagged c-format, so\n"
    "that PO editors and msgfmt --check-format hold its translation to the same arguments.\n"
    "A file with a line that preprocessing joins to the line above (one that starts with a blank\n"
    "after CR LF) fails: run lexmeld-cli preprocess on it first.\n"
    "Code pages are detected unless named; a file that detection is unsure about fails. The header\n"
    "records the translation's code page (X-Lexmeld-Code-Page), for po2msg to write it back in.\n"
    "ORIGINAL and INPUT may be folders: their *.msg files are paired by relative path, and a/b.msg\n"
    "gives OUTPUT/a/b.po (a/b.pot without -t).\n"
    "With --previous OLD, the version of ORIGINAL the translation was made from (a folder when\n"
    "ORIGINAL is one), an entry whose text OLD has otherwise and that has a translation is marked\n"
    "fuzzy and keeps OLD's text as its previous msgid (#| msgid), as msgmerge --previous does, so\n"
    "that PO editors show what changed; po2msg takes a fuzzy translation only with --fuzzy.\n");

// Shown as it stands, without Tr: these are command lines to type, not sentences.
constexpr const char* kExamples =
    "  lexmeld-cli msg2po english.msg -o messages.pot\n"
    "  lexmeld-cli msg2po -t english.msg russian.msg -o ru.po --language ru\n"
    "  lexmeld-cli msg2po -t english russian -o po --template-encoding cp866\n"
    "  lexmeld-cli msg2po --previous english-1.0.msg -t english.msg russian.msg -o ru.po\n";

// Returns an empty string to accept the value and the message to show otherwise. Only ASCII
// letters, digits and the four signs below pass: "pt_BR" is accepted, "pt BR" is refused for its
// space. An empty value passes too, since all_of holds for no characters. The form is all that is
// checked, not whether such a language exists.
std::string CheckLanguage(const std::string& language) {
    const bool plain = std::all_of(language.begin(), language.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '@' || ch == '-' || ch == '.';
    });
    return plain ? std::string()
                 : Fill(Tr("a language is a code such as ru, uk or pt_BR, not \"%1\""), {language});
}

class Msg2PoCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CommandOptions command(app, "msg2po", Tr("Make a PO file (or template) for translation tools."));
        // Kept in a variable so that --previous can name it as the option it needs: an earlier
        // version of ORIGINAL is compared only when a translation is being converted.
        const DeclaredOption original =
            command.option("-t,--template", m_request.original, Tr("ORIGINAL, whose TRANSLATION INPUT is"))
                .valueName("ORIGINAL");
        command
            .option("--previous", m_request.previous,
                    Tr("the version of ORIGINAL the translation was made from: changed entries become "
                       "fuzzy"))
            .valueName("OLD")
            .needs(original);
        command
            .option("INPUT", m_request.input, Tr("ORIGINAL, or its TRANSLATION with -t: a file or a folder"))
            .required()
            .valueName("");
        AddOutputOption(command, m_request.output,
                        Tr("the PO file (\"-\": the standard output), or the folder for them"));
        AddEncodingOptions(command, m_request.encoding,
                           Tr("the code page of TRANSLATION (without -t: the one the translation will be "
                              "written in), recorded in the header"),
                           m_request.templateEncoding, Tr("the code page of ORIGINAL"),
                           m_request.forceEncoding);
        command.option("--language", m_request.language, Tr("the header's Language, such as ru or uk"))
            .valueName("LL")
            .checkedBy(CheckLanguage, "language code");
        command.footer(CommandFooter(Tr(kHelp), kExamples));
        return command.app();
    }

    InterruptMode onInterrupt() const override { return InterruptMode::StopBetweenFiles; }

    int run(Console& console) override {
        // The presence of -t decides which role INPUT plays. For "-t english.msg russian.msg" the
        // first source is english.msg and the second russian.msg; for "english.msg" alone INPUT
        // itself is the first source and the second is empty, which stands for none.
        const bool withTranslation = !m_request.original.empty();
        PairRequest pairs({"ORIGINAL", "TRANSLATION"}, withTranslation ? m_request.original : m_request.input,
                          withTranslation ? m_request.input : std::string(), m_request.output);
        pairs.previous = m_request.previous;
        // Failures name the translation, the file the user is converting; a job without one falls
        // back to the original.
        pairs.reportSecond = true;
        pairs.noJobsNote = Tr("no *.msg files in %1");
        // Runs for folder jobs only, so a single output file keeps exactly the name the user gave
        // it.
        pairs.inFolders = [this, withTranslation](PairJob& job, Console& notes) {
            // FolderJobs has set the output to OUTPUT plus the relative path, so po/a/b.msg
            // becomes po/a/b.po here. This comes before the notes because they quote the final
            // name.
            job.output.replace_extension(withTranslation ? ".po" : ".pot");
            // A folder job gets a previous file only if that file exists, so its absence while
            // --previous was given means the old folder lacks it.
            if (!m_request.previous.empty() && !job.previous) {
                notes.note(Fill(Tr("%1 does not exist; no entry of %2 is marked as changed"),
                                {(std::filesystem::path(m_request.previous) / job.relative).string(),
                                 job.output.string()}));
            }
            if (!job.second && withTranslation) {
                notes.note(Fill(Tr("%1 does not exist; %2 gets no translations"),
                                {(std::filesystem::path(m_request.input) / job.relative).string(),
                                 job.output.string()}));
            }
            // A missing translation or earlier version is worth a note but does not drop the job:
            // the original alone still gives a PO file.
            return true;
        };

        MessagesToPoOptions options;
        options.templateCodePage = CodePageOption(m_request.templateEncoding);
        options.translationCodePage = CodePageOption(m_request.encoding);
        options.trustNamedCodePages = m_request.forceEncoding;
        options.language = m_request.language;
        // Joined by the compiler from two adjacent literals, so LEXMELD_VERSION has to expand to a
        // string literal.
        options.generator = "lexmeld-cli " LEXMELD_VERSION;
        return RunExchangeJobs(
            pairs,
            [options](const ExchangeInput& originalFile, const ExchangeInput* translation, const PairJob& job) {
                // The captured options are const inside this lambda and shared by all jobs, so
                // what differs by file goes into a copy.
                MessagesToPoOptions forJob = options;
                // The generic form uses forward slashes on every platform, so a reference reads
                // a/b.msg on Windows as well. For single files it is the bare file name.
                forJob.referenceName = job.relative.generic_string();
                // Declared outside the if so that the bytes are still alive while MessagesToPo
                // runs, whether or not ExchangeInput copies them.
                std::string previousBytes;
                if (job.previous) {
                    previousBytes = ReadWholeFile<std::string>(*job.previous);
                    forJob.previous = ExchangeInput{previousBytes, job.previous->filename().string()};
                }
                return MessagesToPo(originalFile, translation, forJob);
            },
            console);
    }

private:
    // Written by the options declared on it and read by run() and its callbacks, which hold this
    // object's address; the command must stay alive until run() returns.
    Msg2PoRequest m_request;
};

}  // namespace

// The class is local to this source file, so other code gets it through this function, as a plain
// Command.
std::unique_ptr<Command> MakeMsg2PoCommand() {
    return std::make_unique<Msg2PoCommand>();
}

}  // namespace lexmeld::cli
