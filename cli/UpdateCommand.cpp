#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Batch.h"
#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "cli/Messages.h"
#include "cli/UpdateReport.h"
#include "cli/UsageError.h"
#include "common/CodePage.h"
#include "exchange/MessageLine.h"
#include "translate/Alignment.h"
#include "translate/OriginalChanges.h"

namespace lexmeld::cli {
namespace {


/// What update was asked to do.
struct UpdateRequest {
    std::string previous;
    std::string original;
    std::string translation;
    bool json = false;
    bool strict = false;
    std::optional<CodePage> encoding;          // of TRANSLATION
    std::optional<CodePage> templateEncoding;  // of ORIGINAL and OLD
    bool forceEncoding = false;
};

/// The files of one comparison; a previous original one folder lacks is none.
struct UpdateFiles {
    std::optional<std::filesystem::path> previous;
    std::filesystem::path original;
    std::filesystem::path translation;
};

/// The text of line `line` of `file`, as the entries take it.
std::string TextAt(const MessageFile& file, std::size_t line) {
    const MessageLine split = SplitMessageLine(file.lines()[line]);
    return file.decode(split.usual ? split.text : split.rest);
}

UpdatedPair Compare(const UpdateFiles& files, const UpdateRequest& request) {
    MessageFile original = MessageFile::read(files.original, request.templateEncoding, request.forceEncoding);
    MessageFile previous =
        files.previous ? MessageFile::read(*files.previous, request.templateEncoding, request.forceEncoding)
                       : MessageFile();
    previous.indexKeys();
    const CodePage newPage = original.codePage().value_or(CodePage::Win1251);
    MessageFile translation =
        std::filesystem::exists(files.translation)
            ? MessageFile::read(files.translation, request.encoding, request.forceEncoding)
            : MessageFile::missing(files.translation, newPage);
    const AlignedPair aligned(std::move(original), std::move(translation));
    const std::vector<std::uint32_t> changedEntries = ChangedOriginals(previous, aligned);
    const OriginalChanges changes = CompareOriginals(
        previous, aligned, changedEntries, [&aligned](std::size_t i) { return !aligned.savedEmpty(i); });
    const MessageFile& source = aligned.original();

    UpdatedPair pair{files.previous, files.original, files.translation, {}, {}, {}, changes.unchanged};
    std::size_t next = 0;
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
        if (previous.counts(i) && source.lineOfKeyFrom(previous, previous.keyBytes(i)) == MessageFile::npos) {
            pair.removed.push_back(
                {previous.keyOf(i), std::string(previous.keyBytes(i)), i + 1, TextAt(previous, i)});
        }
    }
    for (const std::size_t index : changes.changed) {
        const std::string now = aligned.original(index);
        const std::string before = PreviousText(previous, aligned, index).value_or(std::string());
        pair.changed.push_back({aligned.key(index), std::string(source.keyBytes(aligned.originalLine(index))),
                                aligned.originalLine(index) + 1, aligned.translationLine(index) + 1, before,
                                now, aligned.saved(index), DiffWords(before, now)});
    }
    return pair;
}

std::vector<UpdateFiles> FilesToCompare(const UpdateRequest& request, Console& console) {
    const std::optional<bool> folders =
        SourcesAreFolders(request.original, request.translation, {}, {"ORIGINAL", "TRANSLATION"}, console);
    if (!folders) {
        return {};
    }
    if (!*folders) {
        if (std::filesystem::is_directory(request.previous)) {
            throw UsageError(Fill(Tr("%1 is a folder; --previous names a file when ORIGINAL is a file"),
                                  {request.previous}));
        }
        return {{request.previous, request.original, request.translation}};
    }
    const std::filesystem::path previous(request.previous);
    if (!std::filesystem::is_directory(previous)) {
        throw UsageError(Fill(Tr("%1 is not a folder; --previous names a folder when ORIGINAL is a folder"),
                              {request.previous}));
    }
    std::vector<UpdateFiles> files;
    for (const FolderPair& found : PairFolders(request.original, request.translation, false, console)) {
        UpdateFiles pair{previous / found.relative, request.original / found.relative,
                         request.translation / found.relative};
        if (!std::filesystem::exists(*pair.previous)) {
            console.note(Fill(Tr("%1 has no partner in %2; all its keys count as new"),
                              {pair.original.string(), request.previous}));
            pair.previous.reset();
        }
        files.push_back(std::move(pair));
    }
    return files;
}

int RunUpdate(const UpdateRequest& request, Console& console) {
    const std::vector<UpdateFiles> files = FilesToCompare(request, console);
    std::vector<BatchFile> batch;
    batch.reserve(files.size());
    for (const UpdateFiles& pair : files) {
        batch.push_back({pair.original, pair.translation});
    }
    UpdateResults results;
    RunBatch(console, batch, [&](std::size_t i, const Progress& /*progress*/) {
        results.pairs.push_back(Compare(files[i], request));
    });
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
    return console.anyFailed() || (request.strict && review) ? 1 : 0;
}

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

class UpdateCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CLI::App& command = *app.add_subcommand(
            "update", Tr("Show which translations a new version of the original makes new, obsolete or "
                         "to be looked at again."));
        command
            .add_option("--previous", m_request.previous, Tr("the original the translation was made from"))
            ->required()
            ->type_name("OLD");
        command.add_option("ORIGINAL", m_request.original, Tr("the new original: a file or a folder"))
            ->required()
            ->type_name("");
        command.add_option("TRANSLATION", m_request.translation, Tr("its translation: a file or a folder"))
            ->required()
            ->type_name("");
        command.add_option("--format", m_format, Tr("text or json"))
            ->type_name("FORMAT")
            ->check(CLI::IsMember({"text", "json"}));
        TakesCodePage(*command.add_option("--encoding", m_encoding, Tr("the code page of TRANSLATION")));
        TakesCodePage(*command.add_option("--template-encoding", m_templateEncoding,
                                          Tr("the code page of ORIGINAL and OLD")));
        AddForceEncodingFlag(command, m_request.forceEncoding);
        command.add_flag("--strict", m_request.strict,
                         Tr("exit with status 1 when a translation is to be looked at again"));
        command.footer(CommandFooter(Tr(kHelp), kExamples));
        return command;
    }

    int run(Console& console) override {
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

std::unique_ptr<Command> MakeUpdateCommand() {
    return std::make_unique<UpdateCommand>();
}

}  // namespace lexmeld::cli
