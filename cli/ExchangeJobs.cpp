#include "cli/ExchangeJobs.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>

#include "cli/Console.h"
#include "cli/OutputFolders.h"
#include "common/AtomicFile.h"
#include "common/FileReader.h"
#include "common/FileStatus.h"

namespace lexmeld::cli {
namespace {

void RunJob(const ExchangeJob& job, const ExchangeConversion& convert, Console& console) {
    const std::string originalBytes = ReadWholeFile<std::string>(job.original);
    std::string otherBytes;
    ExchangeInput other;
    if (job.other) {
        otherBytes = ReadWholeFile<std::string>(*job.other);
        other = {otherBytes, job.other->string()};
    }
    const ExchangeInput original{originalBytes, job.original.string()};
    const ExchangeOutput output = convert(original, job.other ? &other : nullptr, job);

    std::vector<std::filesystem::path> created;
    try {
        created = CreateFoldersFor(job.output);
        WriteFileAtomically(job.output, output.bytes);
    } catch (...) {
        RemoveEmptyFolders(created);
        throw;
    }
    for (const std::string& note : output.notes) {
        console.note(note);
    }
}

}  // namespace

int RunExchangeJobs(const std::vector<ExchangeJob>& jobs, const ExchangeConversion& convert,
                    Console& console) {
    std::uintmax_t largest = 0;
    for (const ExchangeJob& job : jobs) {
        largest = std::max(largest, FileSizeOrZero(job.original));
    }
    console.beginBatch(jobs.size(), largest);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        console.progressFor(i);
        try {
            RunJob(jobs[i], convert, console);
        } catch (const std::exception& error) {
            console.fail(jobs[i].reported, error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();
    return console.exitCode();
}

void TakesCodePage(CLI::Option& option) {
    option.type_name("NAME")->check(CLI::Validator(
        [](const std::string& name) {
            return CodePageNamed(name)
                       ? std::string()
                       : "unknown code page \"" + name +
                             "\"; the code pages are dos866, win1251 and koi8r (cp866, cp1251, koi8-r and "
                             "other usual names work too)";
        },
        "", "code page"));
}

std::optional<CodePage> CodePageOption(const std::string& name) {
    return name.empty() ? std::nullopt : CodePageNamed(name);
}

}  // namespace lexmeld::cli
