/*
 * Runs a conversion, supplied by the caller, over pairs of files and writes what it returns.
 * RunPairJobs works out the jobs, and RunJob() reads a job's files whole, converts them through
 * Convert(), writes the bytes and then prints the notes. Two kinds of conversion error are turned
 * into messages that tell the user which command or option to use next.
 */
#include "cli/ExchangeJobs.h"

#include <algorithm>
#include <exception>

#include "cli/Console.h"
#include "cli/Messages.h"
#include "cli/ResultOutput.h"
#include "common/Error.h"
#include "common/FileReader.h"
#include "exchange/SourceText.h"
#include "common/CodePageMismatch.h"
#include "exchange/NotPreprocessedError.h"

namespace lexmeld::cli {
namespace {

/// `path` as one word of a shell command line: quoted unless it holds only characters no shell reads.
std::string ShellWord(const std::string& path) {
    // Lists the characters that may stay bare rather than those that need quoting, so an
    // unforeseen one is quoted. An empty path counts as not plain and becomes '', since it would
    // otherwise vanish from the command line.
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               std::string_view("_./+,:@%=-").find(ch) != std::string_view::npos;
    });
    if (plain) {
        // A leading dash would be read as an option, so -a.msg becomes ./-a.msg.
        return path.front() == '-' ? "./" + path : path;
    }
    std::string quoted = "'";
    for (const char ch : path) {
        // Nothing can be escaped inside single quotes, so a quote in the path closes the quoting,
        // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return quoted + "'";
}

ExchangeOutput Convert(const ExchangeConversion& convert, const ExchangeInput& original,
                       const ExchangeInput* other, const PairJob& job) {
    try {
        return convert(original, other, job);
    } catch (const NotPreprocessedError& error) {
        throw Error(
            Fill(Tr("%1:%2: the line starts with a blank after CR LF, so preprocessing joins it to line "
                    "%3; preprocess the file first: %4"),
                 {error.name(), std::to_string(error.line()), std::to_string(error.line() - 1),
                  "lexmeld-cli preprocess " + ShellWord(error.name())}));
    }
}

void RunJob(const PairJob& job, const ExchangeConversion& convert, Console& console) {
    // Checked before the sources are read, so that a refused job does no work.
    if (const std::optional<std::string> refusal =
            OutputIsASource(job.output, {*job.first, job.second.value_or(std::filesystem::path())})) {
        throw Error(*refusal);
    }
    const auto originalBytes = ReadWholeFile<std::string>(*job.first);
    // Declared outside the condition because the conversion and the notes on overridden entries
    // use them further down.
    std::string otherBytes;
    ExchangeInput other;
    if (job.second) {
        otherBytes = ReadWholeFile<std::string>(*job.second);
        other = {otherBytes, job.second->string()};
    }
    const ExchangeInput original{originalBytes, job.first->string()};
    ExchangeOutput output;
    try {
        // A null pointer, not an empty input, tells the conversion that there is no second file.
        output = Convert(convert, original, job.second ? &other : nullptr, job);
    } catch (const CodePageMismatch& mismatch) {
        // Conversion comes before WriteResult(), which is why the message can say that nothing was
        // written. The option's name is passed as a value, so translations cannot alter it.
        throw Error(Fill(Tr("%1 reads as %2, not %3 as %4 says; nothing was written (%5 reads it as %3 all "
                            "the same)"),
                         {mismatch.name(), Caption(mismatch.readsAs()), Caption(mismatch.expected()),
                          mismatch.option(), "--force-encoding"}));
    }

    // The notes follow the write, so an exception from writing leaves no notes about a result that
    // was not made.
    WriteResult(job.output, output.bytes, console);
    for (const Text& note : output.notes) {
        console.note(note.translated());
    }
    for (const OverriddenEntry& entry : output.overridden) {
        console.note(Fill(
            Tr("%1: key %2: the entry on line %3 is overridden by a later entry with the same "
               "context, on line %4"),
            {other.name, QuotedKey(entry.key), std::to_string(entry.line), std::to_string(entry.laterLine)}));
    }
}

}  // namespace

int RunExchangeJobs(const PairRequest& request, const ExchangeConversion& convert, Console& console) {
    return RunPairJobs(request, console,
                       [&](const PairJob& job, const Progress& /*progress*/) { RunJob(job, convert, console); });
}

}  // namespace lexmeld::cli
