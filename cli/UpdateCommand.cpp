/*
 * Sorts the keys of a new original into new, removed, changed and unchanged against the version
 * its translation was made from, and prints the outcome. Options land in an UpdateRequest; run()
 * completes it, RunUpdate sets up the file pairs, and Compare turns each into an UpdatedPair.
 * Nothing is printed until the pairs are done, since the report ends in totals. Three files take
 * part in a comparison, of which the old original and the translation may be missing.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Messages.h"
#include "cli/PairJobs.h"
#include "cli/UpdateReport.h"
#include "common/CodePage.h"
#include "messages/MessageLine.h"
#include "translate/Alignment.h"
#include "translate/OriginalChanges.h"

namespace lexmeld::cli {
namespace {

/// What update was asked to do.
struct UpdateRequest {
    std::string previous;
    std::string original;
    std::string translation;
    // Not an option of its own: run() derives it from --format, as it derives both code pages
    // below from their option strings.
    bool json = false;
    bool strict = false;
    std::optional<CodePage> encoding;          // of TRANSLATION
    std::optional<CodePage> templateEncoding;  // of ORIGINAL and OLD
    bool forceEncoding = false;
};

/// The text of line `line` of `file`, as the entries take it.
std::string TextAt(const MessageFile& file, std::size_t line) {
    // `line` is a 0-based index and must lie within the file; the reports show it with 1 added.
    const MessageLine split = ParseMessageLine(file.lines()[line]);
    return file.decode(split.plain ? split.text : split.rest);
}

/// Compares the files of one job: its first is ORIGINAL, its second TRANSLATION (which may be missing)
/// and its previous OLD (none when its folder lacks it).
UpdatedPair Compare(const PairJob& files, const UpdateRequest& request) {
    const std::filesystem::path& translationPath = *files.second;
    MessageFile original = MessageFile::read(*files.first, request.templateEncoding, request.forceEncoding,
                                             "--template-encoding");
    // An OLD that is missing becomes a file without lines, so the steps below need no special
    // case: nothing can be removed and every key of ORIGINAL is new.
    MessageFile previous = files.previous ? MessageFile::read(*files.previous, request.templateEncoding,
                                                              request.forceEncoding, "--template-encoding")
                                          : MessageFile();
    previous.indexKeys();
    // A missing translation has no bytes to tell a code page from, so it takes that of the
    // original, or Windows-1251 when the original has none to give.
    const CodePage newPage = original.codePage().value_or(CodePage::Win1251);
    MessageFile translation =
        std::filesystem::exists(translationPath)
            ? MessageFile::read(translationPath, request.encoding, request.forceEncoding, "--encoding")
            : MessageFile::missing(translationPath, newPage);
    // Both files are moved from here, so later code must reach them through `aligned`; that is why
    // `source` is taken from it below.
    const AlignedPair aligned(std::move(original), std::move(translation));
    const std::vector<std::uint32_t> changedEntries = ChangedOriginals(previous, aligned);
    // The predicate tells which entries have a saved translation. It parts a changed text that
    // must be looked at again from one that still has to be translated and so counts as new.
    const OriginalChanges changes = CompareOriginals(
        previous, aligned, changedEntries, [&aligned](std::size_t i) { return !aligned.savedEmpty(i); });
    const MessageFile& source = aligned.original();

    // The values follow the member order of UpdatedPair: the three empty braces are added, removed
    // and changed, filled by the loops below. A member put in between would shift them.
    UpdatedPair pair{files.previous, *files.first, translationPath, {}, {}, {}, changes.unchanged};
    std::size_t next = 0;
    // `changes.added` holds keys but no lines, so one walk over the entries finds them, with
    // `next` at the key awaited. With added keys B and D among entries A, B, C, D, it takes B at i
    // = 1 and D at i = 3, then stops. This needs the keys in entry order: one out of order would
    // hold up `next` and drop every key after it.
    for (std::size_t i = 0; i < aligned.originalCount() && next < changes.added.size(); ++i) {
        if (aligned.key(i) != changes.added[next]) {
            continue;
        }
        const std::size_t line = aligned.originalLine(i);
        pair.added.push_back(
            {changes.added[next], std::string(source.keyBytes(line)), line + 1, aligned.original(i)});
        ++next;
    }
    for (std::size_t i = 0; i < previous.lines().count(); ++i) {
        // The key bytes go together with the file they come from, because OLD and ORIGINAL may be
        // in different code pages and equal keys may then differ in bytes.
        if (previous.counts(i) && source.lineOfKeyFrom(previous, previous.keyBytes(i)) == MessageFile::npos) {
            pair.removed.push_back(
                {previous.keyOf(i), std::string(previous.keyBytes(i)), i + 1, TextAt(previous, i)});
        }
    }
    // Unlike `added`, this list holds entry indexes, so each entry is reached directly.
    for (const std::size_t index : changes.changed) {
        const std::string now = aligned.original(index);
        // An old text that cannot be found is compared as an empty one.
        const std::string before = PreviousText(previous, aligned, index).value_or(std::string());
        pair.changed.push_back({aligned.key(index), std::string(source.keyBytes(aligned.originalLine(index))),
                                aligned.originalLine(index) + 1, aligned.translationLine(index) + 1, before,
                                now, aligned.saved(index), DiffWords(before, now)});
    }
    return pair;
}

// Runs the comparison over a file pair or two folders, writes one report for all of it and returns
// the exit status.
int RunUpdate(const UpdateRequest& request, Console& console) {
    PairRequest pairs({"ORIGINAL", "TRANSLATION"}, request.original, request.translation);
    pairs.previous = request.previous;
    pairs.reportSecond = true;
    // Sets the translation path even when no such file exists: Compare dereferences it unchecked
    // and looks for the file itself.
    pairs.inFolders = [&request](PairJob& job, Console& notes) {
        if (!job.previous) {
            notes.note(Fill(Tr("%1 has no partner in %2; all its keys count as new"),
                            {job.first->string(), request.previous}));
        }
        // A translation its folder lacks counts as untranslated.
        job.second = std::filesystem::path(request.translation) / job.relative;
        return true;
    };
    UpdateResults results;
    // Compare finishes before push_back begins, so a pair that throws leaves no half-filled entry
    // in the report.
    RunPairJobs(pairs, console, [&](const PairJob& job, const Progress& /*progress*/) {
        results.pairs.push_back(Compare(job, request));
    });
    // Read after the run, when the failures of all pairs have been counted.
    results.failed = console.failures();
    if (request.json) {
        WriteUpdateJson(console.out(), results);
    } else {
        WriteUpdateText(console.out(), results);
    }
    bool review = false;
    for (const UpdatedPair& pair : results.pairs) {
        review = review || !pair.changed.empty();
    }
    // The conditional binds last: a failure gives 1 with or without --strict, changed keys give 1
    // only with it. New and removed keys alone leave the status at 0.
    return console.anyFailed() || (request.strict && review) ? 1 : 0;
}

// Only marked for translation here; the lookup is the Tr call in declare(), which runs after main
// has set up the messages.
constexpr const char* kHelp = TrNoop(
    "Tells a translator what a new version of the original means for the translation: OLD is the\n"
    "original the translation was made from, ORIGINAL the new one. Each key of ORIGINAL is new (OLD\n"
    "lacks it, or its text changed and it has no translation: to be translated), changed (its text\n"
    "differs from OLD's and it has a translation: to be looked at again) or unchanged; a key only OLD\n"
    "has is removed (its translation is obsolete). A key is taken at its last line, as a lookup takes\n"
    "it; texts are compared decoded, so OLD and ORIGINAL may be in different code pages.\n"
    "A changed text is shown word by word: words are runs of letters and digits, Cyrillic included,\n"
    "and what was taken out is written [-so-], what was put in {+so+}.\n"
    "ORIGINAL and TRANSLATION may be folders, their *.msg files paired by relative path; OLD is then\n"
    "a folder too, and an original it lacks has only new keys (a note says so). A file the\n"
    "TRANSLATION folder lacks counts as untranslated.\n"
    "Text output is one line per key, \"ORIGINAL:LINE: new: KEY: TEXT\", \"OLD:LINE: removed: KEY:\n"
    "TEXT\" and \"TRANSLATION:LINE: changed: KEY: DIFF\", then a line of counts. JSON output is\n"
    "{\"pairs\": [{\"previous\", \"original\", \"translation\", \"new\": [{\"key\", \"line\", \"text\"}],\n"
    "\"removed\": [{\"key\", \"line\", \"text\"}], \"changed\": [{\"key\", \"originalLine\",\n"
    "\"translationLine\", \"previous\", \"original\", \"translation\", \"diff\"}], \"unchanged\": N}],\n"
    "\"counts\": {\"new\", \"removed\", \"changed\", \"unchanged\", \"failed\"}}; a missing OLD is null.\n"
    "Paths, keys and texts are written as check --format json writes them.\n"
    "Nothing is written to the files: lexmeld-cli msg2po --previous OLD makes a PO file whose\n"
    "changed entries are fuzzy and show the old text.\n");

constexpr const char* kExamples =
    "  lexmeld-cli update --previous english-1.0.msg english.msg russian.msg\n"
    "  lexmeld-cli update --previous english-1.0 english russian --format json --strict\n";

// declare() binds the options to the members by reference, so the object must stay in place from
// then until run() has read them.
class UpdateCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CommandOptions command(
            app, "update",
            Tr("Show which translations a new version of the original makes new, obsolete or "
               "to be looked at again."));
        command.option("--previous", m_request.previous, Tr("the original the translation was made from"))
            .required()
            .valueName("OLD");
        command.option("ORIGINAL", m_request.original, Tr("the new original: a file or a folder"))
            .required()
            .valueName("");
        command.option("TRANSLATION", m_request.translation, Tr("its translation: a file or a folder"))
            .required()
            .valueName("");
        command.option("--format", m_format, Tr("text or json")).valueName("FORMAT").oneOf({"text", "json"});
        AddEncodingOptions(command, m_encoding, Tr("the code page of TRANSLATION"), m_templateEncoding,
                           Tr("the code page of ORIGINAL and OLD"), m_request.forceEncoding);
        command.flag("--strict", m_request.strict,
                     Tr("exit with status 1 when a translation is to be looked at again"));
        command.footer(CommandFooter(Tr(kHelp), kExamples));
        return command.app();
    }

    int run(Console& console) override {
        // Done here because the strings hold the user's values only after parsing. The option
        // accepts just text and json, so whatever is not json means text.
        m_request.json = m_format == "json";
        m_request.encoding = CodePageOption(m_encoding);
        m_request.templateEncoding = CodePageOption(m_templateEncoding);
        return RunUpdate(m_request, console);
    }

private:
    UpdateRequest m_request;
    std::string m_format = "text";
    std::string m_encoding;
    std::string m_templateEncoding;
};

}  // namespace

// The class is local to this file, so the rest of the program handles it through the Command
// interface alone.
std::unique_ptr<Command> MakeUpdateCommand() {
    return std::make_unique<UpdateCommand>();
}

}  // namespace lexmeld::cli
