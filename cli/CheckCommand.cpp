/*
 * Implements the check command: it loads message files, runs checks on them and writes the
 * findings as text or JSON. The command object fills a CheckRequest from its options, and RunCheck
 * sends it to CheckFiles for one argument or to CheckPairs for two. Both load files with Load and
 * append to one CheckResults, in which findings name their file by its index in `files`, so a file
 * is appended before its findings. TranslationChecks goes along with a pair run: it is prepared
 * first, may hold the lines of the pairs, and is finished once the pairs are through. Sorting and
 * writing come last.
 */
#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "cli/Batch.h"
#include "cli/CheckReport.h"
#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/FileWalk.h"
#include "cli/PairJobs.h"
#include "cli/Messages.h"
#include "cli/TranslationChecks.h"
#include "cli/UsageError.h"
#include "common/FileReader.h"
#include "messages/KeyReport.h"
#include "messages/LineBuffer.h"
#include "quality/CheckRun.h"
#include "quality/StructureCheck.h"

namespace lexmeld::cli {
namespace {


/// What check was asked to do.
struct CheckRequest {
    std::string first;
    std::string second;  // empty: FIRST is checked alone
    bool json = false;
    // Changes the exit status only; the same findings are written with or without it.
    bool strict = false;
    // What runs when neither --checks nor --exclude-checks is given; CheckCommand::run() replaces
    // it otherwise.
    CheckSet checks = CheckSet::errors();
    std::optional<CodePage> encoding;          // of SECOND, or of FIRST when it is alone
    std::optional<CodePage> templateEncoding;  // of FIRST when there is a SECOND
    // Holds for both files of a pair: a named code page is then used even if the text reads as
    // another one.
    bool forceEncoding = false;
    // Stays empty when --checks is not given, also with --exclude-checks, so it cannot stand in
    // for `checks`.
    std::string checkList;  // as --checks gives it
};

/// One file read: its bytes, its lines and how they read, and what was found in it.
struct LoadedFile {
    // The path and the code page; this part is copied into the results, while the bytes and lines
    // go when the file is done.
    CheckedFile file;
    LineBuffer lines;
    /// The bytes, unless `lines` holds them as they are (every line ending in CR LF).
    LargeString kept;
    // The number of bytes read, without a CR LF the line buffer may have added. It also tells an
    // empty file from one whose bytes have moved into `lines`, as `kept` is empty in both cases.
    std::size_t size = 0;
    std::vector<Finding> findings;

    /// The file's bytes as read, `held` being its lines wherever they are now.
    std::string_view bytesIn(const LineBuffer& held) const {
        // The cut drops an added line end: for a file holding just the 8 bytes {1}{}{A}, the
        // buffer may hold 10, and the first 8 are the file. Bytes still in `kept` are returned as
        // they are, and `held` is not looked at.
        return size == 0 || !kept.empty() ? kept : held.bytes().substr(0, size);
    }
    // Right only while `lines` is still in this object. Once the lines have been moved elsewhere,
    // call bytesIn() with their new place.
    std::string_view bytes() const { return bytesIn(lines); }
};

/// Reads a file, tells how its text reads, and keeps its lines; what the user is told about it is added to
/// `notes`. Throws lexmeld::Error.
LoadedFile Load(const std::filesystem::path& path, std::optional<CodePage> named, bool trustNamed,
                const char* option, std::vector<std::string>& notes) {
    LoadedFile loaded;
    loaded.file.path = path;
    // Room for the CR LF a line buffer may add behind the last line, so that it keeps these bytes.
    loaded.kept = ReadWholeFile<LargeString>(path, 2);
    // Taken before takeText() below, which may leave `kept` empty.
    loaded.size = loaded.kept.size();
    loaded.file.codePage = ChooseCodePageAssumingWin1251(loaded.kept, named, trustNamed);
    if (WorthANote(loaded.file.codePage, loaded.kept)) {
        notes.push_back(Fill(Tr("%1: its code page is not clear; it is read as win1251 (%2 names another)"),
                             {path.string(), option}));
    }
    // `codePage` is the one the file is read with and `overruled` the one the user named, so the
    // note has to give both, and the option that would turn the choice round.
    if (const std::optional<CodePage> overruled = loaded.file.codePage.overruled) {
        notes.push_back(Fill(Tr("%1 reads as %2, not %3 as %4 says; it is checked as %2 (%5 checks it as %3)"),
                             {path.string(), Caption(loaded.file.codePage.codePage), Caption(*overruled), option,
                              "--force-encoding"}));
    }
    // Comes last, since choosing the code page and deciding on the note both read `kept`, which
    // may be given up here.
    loaded.lines.takeText(loaded.kept);
    return loaded;
}

// Passes collected notes on to the console. Load() only collects them, so it can run on another
// thread without touching the console.
void Note(Console& console, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) {
        console.note(note);
    }
}

// Moves the findings into the results as findings of one file, with no original to point to.
// `file` is an index into results.files, so that file must be there already; `findings` holds only
// moved-from values afterwards.
void AddFindings(CheckResults& results, std::size_t file, std::vector<Finding>& findings) {
    for (Finding& finding : findings) {
        results.findings.push_back({std::move(finding), file, std::nullopt});
    }
}

// Checks SECOND against FIRST, pair by pair. For each pair it loads both files, builds the key
// report once, runs the checks on it, and only then appends files, findings and the pair to the
// results. A file that cannot be loaded throws before that, so neither file of its pair is listed.
void CheckPairs(const CheckRequest& request, TranslationChecks& extra, Console& console, CheckResults& results) {
    PairRequest pairs({"FIRST", "SECOND"}, request.first, request.second);
    // Files that only the SECOND folder has are wanted too, since their keys count as obsolete.
    pairs.withSecondOnly = true;
    // Only tells the user about a missing partner. The job is kept in either case, and the work
    // below copes with one side being absent.
    pairs.inFolders = [&request](PairJob& job, Console& notes) {
        if (!job.first) {
            notes.note(Fill(Tr("%1 has no partner in %2; all its keys count as obsolete"),
                            {job.second->string(), request.first}));
        } else if (!job.second) {
            notes.note(Fill(Tr("%1 has no partner in %2; all its keys count as untranslated"),
                            {job.first->string(), request.second}));
        }
        return true;
    };
    RunPairJobs(pairs, console, [&](const PairJob& job, const Progress& /*progress*/) {
        CheckedPair pair{job.first, job.second, {}};
        std::optional<LoadedFile> first;
        std::optional<LoadedFile> second;
        // The two files are read side by side; what either tells the user comes in their order.
        std::vector<std::string> firstNotes;
        // Written by the reading thread, so it is not looked at here until that thread's result
        // has been taken.
        std::vector<std::string> secondNotes;
        const auto loadSecond = [&] {
            return Load(*pair.second, request.encoding, request.forceEncoding, "--encoding", secondNotes);
        };
        // Not valid() until a thread has been started. That is how the code below knows whether to
        // collect a result or to load the file itself.
        std::future<LoadedFile> secondRead;
        if (pair.first && pair.second) {
            try {
                // The launch policy asks for a real thread; with the default policy the load could
                // be put off until get(), and nothing would be gained.
                secondRead = std::async(std::launch::async, loadSecond);
            } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch)
                // Without a thread to spare, one after the other.
            }
        }
        if (pair.first) {
            try {
                first = Load(*pair.first, request.templateEncoding, request.forceEncoding, "--template-encoding",
                             firstNotes);
            } catch (...) {
                // The thread works on `pair` and `secondNotes` by reference, so it must have ended
                // before they go out of scope. wait() does not throw what the thread threw, so the
                // failure of the first file is the one reported.
                if (secondRead.valid()) {
                    secondRead.wait();
                }
                throw;
            }
            Note(console, firstNotes);
        }
        if (pair.second) {
            // get() throws again whatever Load() threw on the thread, so a second file that fails
            // does so in the same way with or without a thread.
            second = secondRead.valid() ? secondRead.get() : loadSecond();
            Note(console, secondNotes);
        }
        // A file a folder lacks is checked as an empty one. The lines of a pair that the checks among
        // entries keep are read where those keep them.
        const LineBuffer none;
        // Only whole pairs are handed over. Everything below that tests `kept` relies on it to use
        // both files without a further test.
        const bool kept = first && second && extra.keepsPairs();
        const LineBuffer* firstLines = first ? &first->lines : &none;
        const LineBuffer* secondLines = second ? &second->lines : &none;
        // From here on the lines in `first` and `second` are moved from. Use `firstLines` and
        // `secondLines`, which point to wherever the lines are now, and bytesIn() instead of
        // bytes().
        if (kept) {
            std::tie(firstLines, secondLines) = extra.hold(std::move(first->lines), std::move(second->lines));
        }
        // Joins a file's bytes, lines and code page for the checks. The lines are passed in
        // because they may have left the file; an absent file gives empty bytes and a default code
        // page.
        auto text = [](const std::optional<LoadedFile>& loaded, const LineBuffer& lines) {
            return loaded ? CheckedText{loaded->bytesIn(lines), lines, loaded->file.codePage}
                          : CheckedText{{}, lines, FileCodePage{}};
        };
        // One report serves the entries, the pair checks and the output, so all of them agree on
        // which keys are paired.
        pair.report = BuildKeyReport(*firstLines, *secondLines);
        // The checks among entries take in the pair's entries as the pair checks read its lines.
        std::optional<ConsistencyEntries> entries;
        if (kept) {
            entries.emplace(
                extra.entriesOf(first->file.codePage.codePage, second->file.codePage.codePage, pair.report));
        }
        // Kept apart until both files have their index in the results, because such a finding may
        // have to name the two of them.
        std::vector<Finding> pairFindings;
        // Sorts findings as they come: those of pair checks wait in `pairFindings`, the others go
        // to the file of their side. That file must have been loaded, as the optional is used
        // without a test.
        const FindingSink sink = [&](Finding&& finding) {
            if (IsPairCheck(finding.check)) {
                pairFindings.push_back(std::move(finding));
            } else {
                (finding.side == Side::First ? first : second)->findings.push_back(std::move(finding));
            }
        };
        if (entries) {
            CheckTextPair(text(first, *firstLines), text(second, *secondLines), pair.report, *entries,
                          results.checks, sink);
            // The entries are handed on only after CheckTextPair has used them, and nothing below
            // reads them again.
            extra.takeEntries(*entries, second->file.path.string());
            entries.reset();
        } else {
            CheckTextPair(text(first, *firstLines), text(second, *secondLines), pair.report, results.checks,
                          sink);
        }
        if (first && second) {
            extra.checkPair({*firstLines, first->file.codePage.codePage},
                            {*secondLines, second->file.codePage.codePage}, pair.report, results.checks,
                            pairFindings);
        }

        // Appends a loaded file and its findings to the results and returns its index, or nothing
        // for an absent file. If 4 files are listed already, a full pair gets 4 and 5, while a
        // file without a partner gets 4 and its partner none.
        auto keep = [&results](std::optional<LoadedFile>& loaded) -> std::optional<std::size_t> {
            if (!loaded) {
                return std::nullopt;
            }
            results.files.push_back(loaded->file);
            AddFindings(results, results.files.size() - 1, loaded->findings);
            return results.files.size() - 1;
        };
        const std::optional<std::size_t> firstIndex = keep(first);
        const std::optional<std::size_t> secondIndex = keep(second);
        // The held lines learn which files of the results they belong to. This has to wait for the
        // indexes, and `kept` guarantees that there are two.
        if (kept) {
            extra.place(*firstIndex, *secondIndex);
        }
        for (Finding& finding : pairFindings) {
            const bool onFirst = finding.side == Side::First;
            const bool ofTexts = !onFirst && finding.otherLine != 0;
            results.findings.push_back({std::move(finding), onFirst ? *firstIndex : *secondIndex,
                                        ofTexts ? firstIndex : std::nullopt});
        }
        // What the checks read of the keys is done with; the report keeps the lists it writes.
        pair.report.lookups = {};
        results.pairs.push_back(std::move(pair));
    });
    // Runs once, after the last pair, because checks among the keys of whole folders need the
    // entries of all pairs.
    extra.finish(results);
}

// Checks each file on its own for structure. RunBatch reports a file that cannot be loaded and
// goes on, so such a file does not get into the results.
void CheckFiles(const CheckRequest& request, Console& console, CheckResults& results) {
    const std::vector<std::filesystem::path> files = CollectFiles({request.first}, console);
    RunBatch(console, BatchOf(files), [&](std::size_t i, const Progress& /*progress*/) {
        std::vector<std::string> notes;
        LoadedFile loaded = Load(files[i], request.encoding, request.forceEncoding, "--encoding", notes);
        Note(console, notes);
        // Both the bytes and the lines are still in `loaded` here, so bytes() will do. A file
        // checked alone counts as the first side.
        loaded.findings = CheckStructure(loaded.bytes(), loaded.file.codePage, results.checks, Side::First);
        results.files.push_back(loaded.file);
        // The index is taken from the results and not from `i`, as failed files leave no entry: if
        // the second of three files fails, the third has `i` 2 but index 1.
        AddFindings(results, results.files.size() - 1, loaded.findings);
    });
}

// Runs the request from start to report. The checks are copied into the results and read from
// there by everything that follows, so a change made here holds for the run and for the report
// alike.
int RunCheck(const CheckRequest& request, TranslationChecks& extra, Console& console) {
    CheckResults results;
    results.checks = request.checks;
    if (request.second.empty()) {
        if (request.templateEncoding) {
            throw UsageError(Tr("--template-encoding names the code page of FIRST when there is a SECOND"));
        }
        // Without a second file the pair checks have nothing to compare. Taking them out also
        // keeps them from showing up in the JSON counts with a zero.
        for (const Check check : results.checks.list()) {
            if (IsPairCheck(check)) {
                results.checks.remove(check);
            }
        }
        extra.prepare(request.checkList, results, console);
        CheckFiles(request, console, results);
    } else {
        extra.prepare(request.checkList, results, console);
        CheckPairs(request, extra, console, results);
    }
    // Sorting waits until all findings are in, including those that extra.finish() may add.
    SortByFile(results);
    results.failed = console.failures();
    if (request.json) {
        WriteCheckJson(console.out(), results);
    } else {
        WriteCheckText(console.out(), results);
    }
    // Findings alone leave the status at success unless `strict` is set; a failed file gives
    // failure either way.
    return console.anyFailed() || (request.strict && !results.findings.empty()) ? kExitFailure : kExitSuccess;
}

// TrNoop only marks the text for translation; declare() looks the translation up with Tr(). The
// text spells out the output formats, so it has to change together with WriteCheckText and
// WriteCheckJson.
constexpr const char* kHelp = TrNoop(
    "With one FILE (or a folder of *.msg files), checks the structure of each file: shape (a line\n"
    "that is not empty, a comment or {KEY}{FIELD}{TEXT}), continuation (a line starting with a\n"
    "blank, which preprocessing joins to the line above), linebreak (a lone CR or LF), key (empty or\n"
    "not a decimal number), duplicate (a key on more than one line; every line is listed), codepage\n"
    "(a line whose letters read as another code page than the rest of the file), control (control\n"
    "bytes other than CR, LF and tab) and trailing (bytes after the last \"}\").\n"
    "With FIRST (the original) and SECOND (the translation), files or folders paired by relative\n"
    "path, checks both files and then each key: untranslated (in FIRST only), obsolete (in SECOND\n"
    "only), field (a different FIELD), and the TEXTs of each key of both with the checks of the same\n"
    "names as Translate Toolkit's pofilter: unchanged, printf, brackets, endpunc, startpunc,\n"
    "startwhitespace, endwhitespace, doublespacing, numbers, startcaps, escapes, long, short,\n"
    "xmltags. Then each translation among the other keys (of both folders, for folders):\n"
    "inconsistent (its original is translated otherwise elsewhere) and reused (its translation is\n"
    "given to another original too); of the texts an original has (or the originals a translation\n"
    "has) the one most keys have is the usual one, and each key with another is a finding that\n"
    "names the others. maxlength finds a TEXT longer than --max-length N, in characters or (with\n"
    "--length-unit bytes) bytes of SECOND's code page. spelling finds words of the translation that\n"
    "the Hunspell dictionary of --language (ru when not given) does not have, nor the personal\n"
    "words: a file of UTF-8 text, one word a line (lines starting with \"#\" are passed over), by\n"
    "default $XDG_DATA_HOME/lexmeld/personal-words.txt (~/.local/share/lexmeld/personal-words.txt),\n"
    "or --personal-words FILE. Dictionaries are looked for in $DICPATH and /usr/share/hunspell;\n"
    "without one a note says so and spelling is left out. Only words in the dictionary's script are\n"
    "checked (Cyrillic words for ru, Latin ones for en); placeholders, tags, escapes, numbers and\n"
    "words with digits are passed over. A key is taken at its last line, the line a lookup takes; a\n"
    "file only one folder has is checked against an empty file, and a note says so.\n"
    "By default the errors are checked: what makes a text come out wrong in the program. They are\n"
    "every check of a file's structure, untranslated, obsolete, field, printf, numbers, escapes,\n"
    "xmltags, brackets for a bracket that the translation leaves open or closes without its\n"
    "opening one, inconsistent, and maxlength when --max-length is given. The style checks, of how\n"
    "a text reads, where a good translation may well differ, run on request: unchanged, brackets (a\n"
    "bracket more or fewer than in the original), endpunc, startpunc, startwhitespace,\n"
    "endwhitespace, doublespacing, startcaps, long, short and reused. spelling runs only when named\n"
    "(--checks errors,spelling). --checks takes names of checks and the groups errors, style and all\n"
    "(every check but spelling); --exclude-checks runs all checks but the ones it names.\n"
    "Letters, capitals and punctuation are read in each file's code page: detected from the whole\n"
    "file, or named with --encoding (SECOND, or the one FILE) and --template-encoding (FIRST). When\n"
    "the text does not tell, win1251 is taken.\n"
    "Text output is one line per finding, \"FILE:LINE: check: KEY: message\" (\"FILE:LINE: check:\n"
    "message\" on a line without a key: a comment, a continuation line, stray text), sorted by file\n"
    "and line (keys and messages in UTF-8), then a line of counts per check that also says how many\n"
    "files failed. JSON output is {\"pairs\": [{\"first\", \"second\", \"paired\", \"untranslated\",\n"
    "\"obsolete\", \"duplicates\": [{\"source\", \"key\", \"lines\", \"winner\"}]}], \"files\": [{\"path\",\n"
    "\"codePage\", \"codePageFrom\"}], \"findings\": [{\"file\", \"line\", \"key\", \"check\", \"message\",\n"
    "and for the checks of texts \"originalFile\", \"originalLine\"}], \"counts\": {CHECK: N},\n"
    "\"skipped\": [{\"check\", \"reason\"}]} (a check that could not run); a missing file is null.\n"
    "Paths are UTF-8 text; a byte of a file name that is not valid UTF-8 is written as \\udc80 to\n"
    "\\udcff (U+DC80 plus the byte, as Python's \"surrogateescape\" reads it).\n"
    "Keys are bytes: each byte from 0x7F up is written as \\u007f to \\u00ff, so decoding a key as\n"
    "Latin-1 gives its bytes back; a line without a key has the key \"\". Messages are text.\n");

constexpr const char* kExamples =
    "  lexmeld-cli check russian.msg\n"
    "  lexmeld-cli check english.msg russian.msg --checks errors,endpunc,startcaps\n"
    "  lexmeld-cli check english.msg russian.msg --exclude-checks unchanged,long,short\n"
    "  lexmeld-cli check english.msg russian.msg --checks errors,reused,spelling --max-length 40\n"
    "  lexmeld-cli check english russian --format json --strict > report.json\n";

// Validates the value of --checks and --exclude-checks. An empty result means that every name is
// known; otherwise it is the message for the user, naming the first unknown name found and listing
// the valid ones.
std::string CheckCheckList(const std::string& names) {
    const std::optional<std::string> unknown = UnknownCheckName(names);
    return unknown ? Fill(Tr("unknown check \"%1\"; the checks are %2, and the groups errors, style and all"),
                          {*unknown, CheckNameList()})
                   : std::string();
}

// Ties the options to the request. declare() hands out references to the members, parsing fills
// them, and run() turns the raw strings into typed values, so the object must live from declare()
// to the end of run().
class CheckCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CommandOptions command(
            app, "check",
            Tr("Check message files: their structure, and a translation against its original."));
        command.option("FIRST", m_request.first, Tr("the file or folder to check, or the original of a pair"))
            .required()
            .valueName("");
        command.option("SECOND", m_request.second, Tr("the translation: a file or a folder")).valueName("");
        command.option("--format", m_format, Tr("text or json")).valueName("FORMAT").oneOf({"text", "json"});
        // Kept so that --exclude-checks can be declared as its opposite: run() would otherwise let
        // the later of the two win.
        const DeclaredOption only =
            command
                .option("--checks", m_checkList,
                        Tr("the checks to run, names and groups, comma-separated: errors (the default), "
                           "style, all"))
                .valueName("LIST")
                .checkedBy(CheckCheckList, "LIST");
        command
            .option("--exclude-checks", m_excludeList,
                    Tr("run all checks but these: names and groups, comma-separated"))
            .valueName("LIST")
            .checkedBy(CheckCheckList, "LIST")
            .excludes(only);
        AddEncodingOptions(command, m_encoding, Tr("the code page of SECOND, or of FIRST checked alone"),
                           m_templateEncoding, Tr("the code page of FIRST when there is a SECOND"),
                           m_request.forceEncoding);
        m_translationChecks.declare(command);
        command.flag("--strict", m_request.strict, Tr("exit with status 1 when there is any finding"));
        command.footer(CommandFooter(Tr(kHelp), kExamples));
        return command.app();
    }

    int run(Console& console) override {
        m_request.json = m_format == "json";
        // An empty list means the option was not given, and the default set of the request stays.
        if (!m_checkList.empty()) {
            m_request.checks = ParseCheckList(m_checkList);
            m_request.checkList = m_checkList;
        }
        // Starts from all checks, not from the default ones: excluding `long` therefore turns on
        // the other style checks too.
        if (!m_excludeList.empty()) {
            m_request.checks = CheckSet::all();
            m_request.checks.remove(ParseCheckList(m_excludeList));
        }
        m_request.encoding = CodePageOption(m_encoding);
        m_request.templateEncoding = CodePageOption(m_templateEncoding);
        return RunCheck(m_request, m_translationChecks, console);
    }

private:
    CheckRequest m_request;
    TranslationChecks m_translationChecks;
    // The value when --format is not given; run() takes anything but "json" as text.
    std::string m_format = "text";
    std::string m_checkList;
    std::string m_excludeList;
    std::string m_encoding;
    std::string m_templateEncoding;
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() {
    return std::make_unique<CheckCommand>();
}

}  // namespace lexmeld::cli
