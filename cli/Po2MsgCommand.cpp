/*
 * Writes message files back from PO files, as the po2msg command, using the original message file
 * as the pattern. Parsing fills one request, and run() translates it into a PairRequest and into
 * options for PoToMessages. In folders each original looks up its own PO file, and an original
 * without one is left out. For each pair the conversion result is extended with notes on
 * untranslated keys and on keys that a replaced file had and the new one lacks, then returned to
 * RunExchangeJobs as bytes with notes.
 */
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExchangeJobs.h"
#include "cli/Messages.h"
#include "cli/ResultOutput.h"
#include "common/FileReader.h"
#include "exchange/CarriedKeys.h"
#include "exchange/PoToMessages.h"
#include "exchange/SourceText.h"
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
    // The option accepts only "original" and "skip", so the code tests for "skip" and takes
    // everything else as "original".
    std::string untranslated = "original";
    bool fuzzy = false;
    bool substitute = false;
    bool forceEncoding = false;
    bool verbose = false;
};

// Limits the list of keys lost from a replaced file unless --verbose is given: of 14 such keys, 10
// are named and the other 4 only counted.
constexpr std::size_t kKeysShown = 10;

// The help is cut in two because SubstitutionTable() is inserted after the final colon. Both
// halves are translated separately in declare().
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
    "obsolete and not written. A note counts the keys without a translation, and one names the keys\n"
    "of a file replaced that the new file lacks; --verbose lists every such key.\n"
    "An ORIGINAL with a line that preprocessing joins to the line above (one that starts with a blank\n"
    "after CR LF) fails: run lexmeld-cli preprocess on it first.\n"
    "ORIGINAL and PO may be folders: ORIGINAL's a/b.msg is paired with PO/a/b.po and gives\n"
    "OUTPUT/a/b.msg; a file without its PO file is noted and left out.\n");

constexpr const char* kExamples =
    "  lexmeld-cli po2msg -t english.msg ru.po -o russian.msg\n"
    "  lexmeld-cli po2msg -t english po -o russian --encoding koi8r --substitute\n";

/// The items: all of them, or the first kKeysShown and how many more.
std::string ItemList(const std::vector<std::string>& items, bool all) {
    return ShortList(items.size(), all ? items.size() : kKeysShown, ", ",
                     [&items](std::size_t i) { return Text(items[i]); })
        .translated();
}

/// How many keys got no translation, which of them have a fuzzy one, and with `verbose` their list.
std::string UntranslatedNote(const MessagesFromPo& result, const Po2MsgRequest& request,
                             const PairJob& job) {
    const std::size_t count = result.untranslated.size();
    const bool skip = request.untranslated == "skip";
    // Four complete sentences instead of one put together from pieces, so that each can be
    // translated with its own grammar. %1 is the PO file, %2 the number of keys without a
    // translation, %3 the number of all keys and %4 the original. A sentence may leave some out:
    // the singular ones spell out the 1, and the "left out" ones do not name the original.
    const char* text = nullptr;
    if (count == 1) {
        text = skip ? Tr("%1: 1 of %3 keys has no translation and is left out")
                    : Tr("%1: 1 of %3 keys has no translation and keeps the text of %4");
    } else {
        text = skip ? Tr("%1: %2 of %3 keys have no translation and are left out")
                    : Tr("%1: %2 of %3 keys have no translation and keep the text of %4");
    }
    std::string note =
        Fill(text, {job.second.value_or(std::filesystem::path()).string(), std::to_string(count),
                    std::to_string(result.keys), job.first->string()});
    std::vector<std::string> keys;
    std::size_t fuzzy = 0;
    // One pass both labels the keys and counts the fuzzy ones; the labels are used only with
    // --verbose, the count in either case.
    for (const UntranslatedKey& key : result.untranslated) {
        keys.push_back(QuotedKey(key.key) + (key.fuzzy ? " (fuzzy)" : ""));
        fuzzy += key.fuzzy ? 1 : 0;
    }
    // With 3 of 40 keys untranslated and one of them fuzzy, the note reads "ru.po: 3 of 40 keys
    // have no translation and keep the text of english.msg, 1 of them with a translation marked
    // fuzzy, which --fuzzy uses; --verbose lists them".
    if (fuzzy > 0) {
        note += Fill(Tr(", %1 of them with a translation marked fuzzy, which --fuzzy uses"),
                     {std::to_string(fuzzy)});
    }
    return note + (request.verbose ? ": " + ItemList(keys, true) : std::string(Tr("; --verbose lists them")));
}

/// The bytes of the file `output` names when it is a regular file the result will replace; nullopt
/// otherwise.
std::optional<std::string> ReplacedBytes(const std::filesystem::path& output) {
    std::error_code failed;
    // The name for standard output is ruled out before the disk is asked. A path that does not
    // exist yet gives false through the error code instead of an exception, which is the normal
    // case for a new file.
    if (IsStandardOutputName(output) || !std::filesystem::is_regular_file(output, failed)) {
        return std::nullopt;
    }
    try {
        return ReadWholeFile<std::string>(output);
    } catch (const std::exception&) {
        // Only a note depends on it; the write itself tells what is wrong with the file.
        return std::nullopt;
    }
}

/// The keys of the file replaced that the new one lacks; nothing when there are none.
std::optional<std::string> NotCarriedOverNote(const MessagesFromPo& result, const std::string& replaced,
                                              const Po2MsgRequest& request, const PairJob& job) {
    // Keys are compared as raw bytes, the old file against the finished new one. Decoding to UTF-8
    // follows only for those that end up in the note.
    std::vector<std::string> keys = KeysNotCarriedOver(replaced, result.bytes);
    if (keys.empty()) {
        return std::nullopt;
    }
    for (std::string& key : keys) {
        key = QuotedKey(DecodeToUtf8(result.codePage, key));
    }
    const std::string output = job.output.string();
    return keys.size() == 1 ? Fill(Tr("%1: 1 key of the file replaced is not in the new one: %2"),
                                   {output, ItemList(keys, request.verbose)})
                            : Fill(Tr("%1: %2 keys of the file replaced are not in the new one: %3"),
                                   {output, std::to_string(keys.size()), ItemList(keys, request.verbose)});
}

class Po2MsgCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CommandOptions command(app, "po2msg", Tr("Write the message file a PO file gives."));
        command
            .option("-t,--template", m_request.original,
                    Tr("ORIGINAL, the message file the PO file was made from"))
            .required()
            .valueName("ORIGINAL");
        command.option("PO", m_request.po, Tr("the PO file, or a folder of them")).required().valueName("");
        AddOutputOption(command, m_request.output,
                        Tr("the message file (\"-\": the standard output), or the folder for them"));
        AddEncodingOptions(command, m_request.encoding, Tr("the code page of the output"),
                           m_request.templateEncoding, Tr("the code page of ORIGINAL"),
                           m_request.forceEncoding);
        // Limiting the values here is what lets run() compare with "skip" alone; a misspelt value
        // is refused while parsing.
        command
            .option("--untranslated", m_request.untranslated,
                    Tr("original: write ORIGINAL's line for a key without a translation (the "
                       "default); skip: leave it out"))
            .valueName("WHAT")
            .oneOf({"original", "skip"});
        command.flag("--fuzzy", m_request.fuzzy, Tr("use translations marked fuzzy"));
        command.flag("--substitute", m_request.substitute,
                     Tr("replace typographic characters the output code page lacks (see below)"));
        command.flag("-v,--verbose", m_request.verbose,
                     Tr("list every key without a translation, and every key of the file replaced "
                        "that the new one lacks"));
        // The order matters: the first half ends by announcing the table, and the second half
        // continues the sentence after it.
        command.footer(CommandFooter(std::string(Tr(kHelp)) + SubstitutionTable() + Tr(kHelpEnd), kExamples));
        return command.app();
    }

    InterruptMode onInterrupt() const override { return InterruptMode::StopBetweenFiles; }

    int run(Console& console) override {
        // ORIGINAL is the first source although it comes from an option and PO is the positional
        // argument: the original leads the pairing, names the output and is the pattern for the
        // lines.
        PairRequest pairs({"ORIGINAL", "PO"}, m_request.original, m_request.po, m_request.output);
        // A folder of PO files holds no *.msg files to pair: each original names its PO file.
        pairs.walkSecond = false;
        // Failures are reported against the PO file, where the translator has to correct them.
        pairs.reportSecond = true;
        pairs.noJobsNote = Tr("no *.msg files with a PO file in %1");
        pairs.inFolders = [this](PairJob& job, Console& notes) {
            // For the original a/b.msg and the folder po this gives po/a/b.po. The output keeps
            // the .msg name it got from the relative path.
            std::filesystem::path po = std::filesystem::path(m_request.po) / job.relative;
            po.replace_extension(".po");
            std::error_code ignored;
            // With the error code, a path that cannot be examined counts as missing and gives the
            // note below instead of ending the run.
            if (!std::filesystem::exists(po, ignored)) {
                notes.note(Fill(Tr("%1 does not exist; nothing is written for %2"),
                                {po.string(), job.first->string()}));
                // Leaving the job out here is what guarantees that each folder job reaching the
                // conversion has a PO file.
                return false;
            }
            job.second = po;
            return true;
        };

        PoToMessagesOptions options;
        options.templateCodePage = CodePageOption(m_request.templateEncoding);
        options.outputCodePage = CodePageOption(m_request.encoding);
        options.trustNamedCodePages = m_request.forceEncoding;
        options.useFuzzy = m_request.fuzzy;
        options.skipUntranslated = m_request.untranslated == "skip";
        options.substitute = m_request.substitute;
        return RunExchangeJobs(
            pairs,
            [options, this](const ExchangeInput& original, const ExchangeInput* po, const PairJob& job) {
                // po is dereferenced without a test: PO is a required argument for single files,
                // and the callback above drops folder jobs that lack one.
                MessagesFromPo result = PoToMessages(original, *po, options);
                if (!result.untranslated.empty()) {
                    result.notes.emplace_back(UntranslatedNote(result, m_request, job));
                }
                // The old file has to be read now. The new bytes are only returned from here, so
                // the output still holds its former content at this point.
                if (const std::optional<std::string> replaced = ReplacedBytes(job.output)) {
                    if (std::optional<std::string> note =
                            NotCarriedOverNote(result, *replaced, m_request, job)) {
                        result.notes.emplace_back(std::move(*note));
                    }
                }
                // The moves come last because both notes above read from result, the second one
                // from result.bytes.
                return ExchangeOutput{std::move(result.bytes), std::move(result.notes),
                                      std::move(result.overridden)};
            },
            console);
    }

private:
    // The callbacks in run() read this through the captured object, so it must not change or go
    // away while the jobs run.
    Po2MsgRequest m_request;
};

}  // namespace

// Gives other source files access to the command, whose class is visible only in this one.
std::unique_ptr<Command> MakePo2MsgCommand() {
    return std::make_unique<Po2MsgCommand>();
}

}  // namespace lexmeld::cli
