/*
 * Turns the options of one command into a single set of PreprocessOptions and applies it to the
 * files its paths name. Parsing fills the members through the bindings made in declare(), so
 * declare(), parsing and run() have to follow in that order. run() refuses combinations that make
 * no sense, expands the paths and hands RunBatch a callback that takes a file's index. The
 * callback ends in preprocess(), which picks one of four routes: standard output, a named output,
 * in place with a backup, or plainly in place. Failures leave as exceptions, a code page mismatch
 * being reworded on the way.
 */
#include <array>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Batch.h"
#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "cli/Messages.h"
#include "cli/ResultOutput.h"
#include "cli/UsageError.h"
#include "common/Backup.h"
#include "common/Error.h"
#include "common/FileReader.h"
#include "preprocess/ByteConversion.h"
#include "common/CodePageMismatch.h"
#include "preprocess/PreprocessPass.h"

namespace lexmeld::cli {
namespace {

// Kept untranslated in this constant; declare() passes it through Tr when it builds the footer.
constexpr const char* kHelp = TrNoop(
    "Each PATH is a file, or a folder walked recursively for *.msg files (any letter case) in\n"
    "sorted order; links inside a folder are not followed, and a file named twice is done once.\n"
    "Every file is rewritten in place as the window's \"PreProcess\" button does it: continuation\n"
    "lines joined, lone CRs made CR LF, then the repairs, the replacement and the conversion.\n"
    "--backup copies the original to FILE.bak first and never overwrites an existing FILE.bak:\n"
    "the file then fails and stays as it was. \"-o -\" prints the result.\n"
    "A file is rewritten by putting a new file in its place in one step: another name of the old\n"
    "file (a hard link) keeps the old content, and a note says so. A file is never left half\n"
    "written, also when the run is interrupted; Ctrl-C stops a batch after the file at hand and\n"
    "lists the files done and not done.\n"
    "Before converting, a sample of each file is read: a file whose text clearly reads as another\n"
    "code page than the one --convert converts from (a file converted already, for one) fails and\n"
    "is left as it was, so that the same command run again converts only the files not done yet.\n"
    "--force converts such a file all the same. A text with too few letters to tell is converted.\n");

// Not passed through Tr, so the command lines read the same in every language.
constexpr const char* kExamples =
    "  lexmeld-cli preprocess --fargus --convert dos866-win1251 --backup game/texts\n"
    "  lexmeld-cli preprocess --replace 213=168 -o fixed.msg original.msg\n";

// The order here is the order in which the help and the error message list the conversions. None
// has no place in it: each entry needs a pair of code pages, because ConversionName calls value()
// on the result, which throws when there is nothing in it.
constexpr std::array<CodePageConversion, 6> kConversions = {
    CodePageConversion::Dos866ToWin1251, CodePageConversion::Dos866ToKoi8R,
    CodePageConversion::Win1251ToDos866, CodePageConversion::Win1251ToKoi8R,
    CodePageConversion::Koi8RToWin1251,  CodePageConversion::Koi8RToDos866,
};

/// "dos866-win1251": the canonical names of the two code pages.
std::string ConversionName(CodePageConversion conversion) {
    const ConversionCodePages pages = CodePagesOf(conversion).value();
    return std::string(CanonicalName(pages.from)) + "-" + std::string(CanonicalName(pages.to));
}

/// The conversion FROM-TO names, where FROM and TO may be any names of two different code pages
/// (some names hold a "-" themselves, so every place of a "-" is tried); None when there is none.
CodePageConversion ConversionNamed(std::string_view name) {
    // For "koi8-r-cp866" the first dash, at 4, gives "koi8" and "r-cp866"; the second, at 6, gives
    // "koi8-r" and "cp866", and these name two code pages. The first cut that works is taken.
    for (std::size_t dash = name.find('-'); dash != std::string_view::npos; dash = name.find('-', dash + 1)) {
        const std::optional<CodePage> from = CodePageNamed(name.substr(0, dash));
        const std::optional<CodePage> to = CodePageNamed(name.substr(dash + 1));
        // Two names of one code page are passed over: "cp866-dos866" has no other dash to try and
        // so ends as None, which the option's check reports as an unknown conversion.
        if (from && to && *from != *to) {
            return ConversionBetween(*from, *to);
        }
    }
    return CodePageConversion::None;
}

/// "dos866-win1251, dos866-koi8r, ...".
std::string ConversionList() {
    std::string list;
    for (const CodePageConversion conversion : kConversions) {
        list += (list.empty() ? "" : ", ") + ConversionName(conversion);
    }
    return list;
}

/// The original kept as FILE.bak before the pass, under the pass's lock on FILE; the backup goes
/// again when the pass fails.
void PreprocessWithBackup(const std::filesystem::path& file, const PreprocessOptions& options,
                          const Progress& progress) {
    const std::filesystem::path backup = BackupName(file);
    // Becomes true once KeepBackup has returned. When that call fails, for one because FILE.bak
    // exists already, the flag is still false and the handler below leaves the older backup alone.
    bool kept = false;
    try {
        PreProcessFile(file, options, progress, [&] {
            FileReader original(file);
            try {
                KeepBackup(original);
            } catch (const Error& error) {
                // Says which step failed, since the bare reason would read as a failure of the
                // pass itself. Exceptions of other types go through unchanged.
                throw Error(Fill(Tr("cannot keep the original: %1"), {ReasonOf(error)}));
            }
            kept = true;
        });
    } catch (...) {
        if (kept) {
            // The overload with an error_code does not throw for a failed removal, so the
            // exception that stopped the pass is the one rethrown below.
            std::error_code ignored;
            std::filesystem::remove(backup, ignored);
        }
        throw;
    }
}

class PreprocessCommand : public Command {
public:
    // The callbacks of --replace and --convert capture `this` and write into m_options, so the
    // object has to stay alive and in its place until parsing is over.
    CLI::App& declare(CLI::App& app) override {
        CommandOptions command(app, "preprocess", Tr("Rewrite message files in place, or into --output."));
        command.flag("--fargus", m_options.fargus, Tr("the Fargus repair: byte 0xF0 becomes 0x95"));
        command.flag("--7wolf", m_options.sevenWolf,
                     Tr("the RUS; 7Wolf repair: bytes 0xB0 to 0xBF become 0xE0 to 0xEF"));
        command.flag("--yo-to-ye", m_options.yoToYe,
                     Tr("Windows-1251 yo becomes ye: 0xB8 becomes 0xE5, 0xA8 becomes 0xC5"));
        command.flag("--kha-to-yo", m_options.khaToYo, Tr("Windows-1251 Kha becomes Yo: 0xD5 becomes 0xA8"));
        command
            .option(
                "--replace",
                [this](const std::string& text) {
                    // Text that does not parse is skipped without a word here; the check below
                    // uses the same ReadReplaceFields and gives the message. The three members are
                    // set together: "213=168" turns the replacement on with 213 as FROM and 168 as
                    // TO.
                    if (const std::optional<ReplaceFields> fields = ReadReplaceFields(text)) {
                        m_options.replace = true;
                        m_options.replaceFrom = fields->from;
                        m_options.replaceTo = fields->to;
                    }
                },
                Tr("the byte FROM becomes TO (decimal numbers; a FROM outside 0..255 never matches, "
                   "TO keeps its low 8 bits)"))
            .valueName("FROM=TO")
            .checkedBy(
                [](const std::string& text) {
                    // An empty string means the value is accepted, any other string is the error
                    // shown.
                    return ReadReplaceFields(text)
                               ? std::string()
                               : Fill(Tr("expected FROM=TO with two decimal numbers, got \"%1\""), {text});
                },
                "decimal FROM=TO");
        command
            .option(
                "--convert", [this](const std::string& name) { m_options.codePage = ConversionNamed(name); },
                Fill(Tr("the code page conversion, after everything else: %1 (other names of the code "
                        "pages, such as cp866, cp1251 or koi8-r, work too)"),
                     {ConversionList()}))
            .valueName("NAME")
            .checkedBy(
                [](const std::string& name) {
                    // ConversionNamed gives None both for unknown names and for two names of the
                    // same code page, so both end in this message.
                    return ConversionNamed(name) != CodePageConversion::None
                               ? std::string()
                               : Fill(Tr("unknown conversion \"%1\"; the conversions are %2"),
                                      {name, ConversionList()});
                },
                "FROM-TO");
        // Held in a variable because --backup below has to name it in excludes(). With --output
        // the input is not changed, so there is no original to keep, and preprocess() need not
        // handle the two together.
        DeclaredOption output =
            command.option("-o,--output", m_output,
                           Tr("with one input file: write the result to FILE (\"-\": the standard "
                              "output) and leave the input unchanged"));
        output.valueName("FILE");
        command.flag("--backup", m_backup, Tr("keep the original beside it as FILE.bak first"))
            .excludes(output);
        command.flag("--force", m_force,
                     Tr("convert also a file whose text reads as another code page than the one "
                        "--convert converts from"));
        command.option("PATH", m_paths, Tr("files and folders")).required().valueName("");
        command.footer(CommandFooter(Tr(kHelp), kExamples));
        return command.app();
    }

    int run(Console& console) override {
        // Concerns two options at once, so it is tested after parsing and not in the check of
        // either.
        if (m_force && m_options.codePage == CodePageConversion::None) {
            throw UsageError(
                Tr("--force lets --convert convert a file that reads as another code page; "
                   "without --convert it has nothing to do"));
        }
        // The guard is on unless --force was given; PreprocessOptions carries it to each route.
        m_options.guardConversion = !m_force;
        if (!m_output.empty()) {
            std::error_code ignored;
            // The count is tested first, so front() is not reached with an empty list. With the
            // error_code a path that cannot be examined counts as no folder instead of throwing
            // here, and goes on to CollectFiles.
            if (m_paths.size() != 1 || std::filesystem::is_directory(m_paths.front(), ignored)) {
                throw UsageError(Tr("--output takes exactly one input file, not a folder or several paths"));
            }
        }
        const std::vector<std::filesystem::path> files = CollectFiles(m_paths, console);
        return RunBatch(console, BatchOf(files), [&](std::size_t i, const Progress& progress) {
            try {
                preprocess(files[i], progress, console);
            } catch (const CodePageMismatch& mismatch) {
                // Turned into an Error inside the callback, so the message belongs to the file at
                // hand and can name the way out. For a text already in Windows-1251 under
                // dos866-win1251, readsAs() is Windows-1251 and expected() is DOS 866.
                throw Error(Fill(Tr("it reads as %1, not %2: already converted? It was left as it was; "
                                    "--force converts it all the same"),
                                 {Caption(mismatch.readsAs()), Caption(mismatch.expected())}));
            }
        });
    }

    // RunCli asks for this before it calls run() and keeps the handling in force until run()
    // returns.
    InterruptMode onInterrupt() const override { return InterruptMode::StopBetweenFiles; }

private:
    void preprocess(const std::filesystem::path& file, const Progress& progress, Console& console) const {
        // Tested before the name is used as a path, since "-" would otherwise be taken for a file
        // to replace. No file is replaced on this route, so it returns without the note on hard
        // links.
        if (IsStandardOutputName(m_output)) {
            // The pointer OpenResult returns is a temporary that lives to the end of this
            // statement, so the sink stays open for the whole call.
            PreProcessFileTo(file, *OpenResult(m_output, console), m_options, progress);
            return;
        }
        const std::filesystem::path written = m_output.empty() ? file : std::filesystem::path(m_output);
        // Has to be read before the write: afterwards the name belongs to a new file, and the link
        // count of the old one can no longer be found through it.
        const std::optional<FileStatus> replaced = RegularFileStatusOrNone(written);
        if (!m_output.empty()) {
            PreProcessFileTo(file, m_output, m_options, progress);
        } else if (m_backup) {
            PreprocessWithBackup(file, m_options, progress);
        } else {
            PreProcessFile(file, m_options, progress);
        }
        // Reached only when the route taken above did not throw, so a failed file gets no note.
        NoteOtherNames(written, replaced, console);
    }

    // Filled by parsing, with guardConversion added in run(). preprocess() is const, so each file
    // of a batch gets the same options.
    PreprocessOptions m_options;
    // As typed, folders included; run() has CollectFiles make the list of files from it.
    std::vector<std::string> m_paths;
    std::string m_output;  // empty: each file is rewritten in place
    bool m_backup = false;
    bool m_force = false;
};

}  // namespace

// The class sits in an unnamed namespace, so other source files can create it only through this
// function.
std::unique_ptr<Command> MakePreprocessCommand() {
    return std::make_unique<PreprocessCommand>();
}

}  // namespace lexmeld::cli
