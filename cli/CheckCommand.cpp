#include "cli/CheckCommand.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/CheckReport.h"
#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "cli/UsageError.h"
#include "combine/KeyReport.h"
#include "combine/LineBuffer.h"
#include "common/FileReader.h"
#include "common/FileStatus.h"
#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"

namespace lexmeld::cli {
namespace {

using quality::Side;

/// One file read and checked on its own: its lines and how they read.
struct LoadedFile {
    CheckedFile file;
    LineBuffer lines;
    std::vector<quality::Finding> findings;
};

/// Reads a file, checks its structure, and keeps its lines. Throws lexmeld::Error.
LoadedFile Load(const std::filesystem::path& path, std::optional<CodePage> named, const char* option,
                const quality::CheckSet& checks, Side side, Console& console) {
    LoadedFile loaded;
    loaded.file.path = path;
    {
        const std::string bytes = ReadWholeFile<std::string>(path);
        loaded.file.codePage = quality::ChooseCodePage(bytes, named);
        if (quality::WorthANote(loaded.file.codePage, bytes)) {
            console.note(path.string() + ": its code page is not clear; it is read as win1251 (" + option +
                         " names another)");
        }
        loaded.findings = quality::CheckStructure(bytes, loaded.file.codePage, checks, side);
        loaded.lines.setText(bytes);
    }
    return loaded;
}

void AddFindings(CheckResults& results, std::size_t file, std::vector<quality::Finding>& findings) {
    for (quality::Finding& finding : findings) {
        results.findings.push_back({std::move(finding), file, std::nullopt});
    }
}

std::vector<CheckedPair> FolderPairs(const CheckRequest& request, Console& console) {
    const std::filesystem::path first(request.first);
    const std::filesystem::path second(request.second);
    std::vector<CheckedPair> pairs;
    for (const FolderPair& found : PairFolders(first, second, true, console)) {
        CheckedPair pair;
        if (found.inFirst) {
            pair.first = first / found.relative;
        }
        if (found.inSecond) {
            pair.second = second / found.relative;
        }
        if (!found.inFirst) {
            console.note(pair.second->string() + " has no partner in " + request.first +
                         "; all its keys count as obsolete");
        } else if (!found.inSecond) {
            console.note(pair.first->string() + " has no partner in " + request.second +
                         "; all its keys count as untranslated");
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::vector<CheckedPair> PairsToCheck(const CheckRequest& request, Console& console) {
    std::error_code ignored;
    const bool firstExists = std::filesystem::exists(request.first, ignored);
    const bool secondExists = std::filesystem::exists(request.second, ignored);
    const bool firstIsFolder = std::filesystem::is_directory(request.first, ignored);
    const bool secondIsFolder = std::filesystem::is_directory(request.second, ignored);
    if (firstExists && secondExists && firstIsFolder != secondIsFolder) {
        throw UsageError("FIRST and SECOND must both be files or both be folders");
    }
    if (!firstExists || !secondExists) {
        for (const std::string& source : {request.first, request.second}) {
            if (!std::filesystem::exists(source, ignored)) {
                console.fail(source, "no such file or folder");
            }
        }
        return {};
    }
    if (firstIsFolder) {
        return FolderPairs(request, console);
    }
    return {CheckedPair{request.first, request.second, {}}};
}

void CheckPairs(const CheckRequest& request, Console& console, CheckResults& results) {
    std::vector<CheckedPair> pairs = PairsToCheck(request, console);
    std::uintmax_t largest = 0;
    for (const CheckedPair& pair : pairs) {
        largest = std::max(largest, pair.first ? FileSizeOrZero(*pair.first) : 0);
    }
    console.beginBatch(pairs.size(), largest);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        console.progressFor(i);
        CheckedPair& pair = pairs[i];
        const std::filesystem::path& name = pair.first ? *pair.first : *pair.second;
        try {
            std::optional<LoadedFile> first;
            std::optional<LoadedFile> second;
            if (pair.first) {
                first = Load(*pair.first, request.templateEncoding, "--template-encoding", results.checks,
                             Side::First, console);
            }
            if (pair.second) {
                second = Load(*pair.second, request.encoding, "--encoding", results.checks, Side::Second,
                              console);
            }
            const LineBuffer none;
            const LineBuffer& firstLines = first ? first->lines : none;
            const LineBuffer& secondLines = second ? second->lines : none;
            pair.report = BuildKeyReport(firstLines, secondLines);
            std::vector<quality::Finding> pairFindings = quality::CheckPair(
                {firstLines, first ? first->file.codePage.codePage : CodePage::Win1251},
                {secondLines, second ? second->file.codePage.codePage : CodePage::Win1251}, results.checks);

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
            for (quality::Finding& finding : pairFindings) {
                const bool onFirst = finding.side == Side::First;
                const bool ofTexts = !onFirst && finding.otherLine != 0;
                results.findings.push_back({std::move(finding), onFirst ? *firstIndex : *secondIndex,
                                            ofTexts ? firstIndex : std::nullopt});
            }
            results.pairs.push_back(std::move(pair));
        } catch (const std::exception& error) {
            console.fail(name, error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();
}

void CheckFiles(const CheckRequest& request, Console& console, CheckResults& results) {
    const std::vector<std::filesystem::path> files = CollectFiles({request.first}, console);
    std::uintmax_t largest = 0;
    for (const std::filesystem::path& file : files) {
        largest = std::max(largest, FileSizeOrZero(file));
    }
    console.beginBatch(files.size(), largest);
    for (std::size_t i = 0; i < files.size(); ++i) {
        console.progressFor(i);
        try {
            LoadedFile loaded = Load(files[i], request.encoding, "--encoding", results.checks, Side::First, console);
            results.files.push_back(loaded.file);
            AddFindings(results, results.files.size() - 1, loaded.findings);
        } catch (const std::exception& error) {
            console.fail(files[i], error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();
}

}  // namespace

int RunCheck(const CheckRequest& request, Console& console) {
    CheckResults results;
    results.checks = request.checks;
    if (request.second.empty()) {
        if (request.templateEncoding) {
            throw UsageError("--template-encoding names the code page of FIRST when there is a SECOND");
        }
        for (const quality::Check check : results.checks.list()) {
            if (quality::IsPairCheck(check)) {
                results.checks.remove(check);
            }
        }
        CheckFiles(request, console, results);
    } else {
        CheckPairs(request, console, results);
    }
    SortByFile(results);
    if (request.json) {
        WriteCheckJson(console.out(), results);
    } else {
        WriteCheckText(console.out(), results);
    }
    return console.anyFailed() || (request.strict && !results.findings.empty()) ? 1 : 0;
}

}  // namespace lexmeld::cli
