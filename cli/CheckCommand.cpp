#include "cli/CheckCommand.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "cli/JsonWriter.h"
#include "cli/UsageError.h"
#include "combine/KeyReport.h"
#include "combine/LineBuffer.h"
#include "common/FileStatus.h"

namespace lexmeld::cli {
namespace {

struct CheckedPair {
    std::optional<std::filesystem::path> first;  ///< none: a file only the second folder has
    std::optional<std::filesystem::path> second;
    KeyReport report;
};

std::string SourceName(int source) {
    return source == 1 ? "first" : "second";
}

bool HasFindings(const KeyReport& report) {
    return !report.untranslated.empty() || !report.obsolete.empty() || !report.duplicates.empty();
}

void WriteKeys(std::ostream& out, const char* title, const std::vector<std::string>& keys) {
    out << title << ": " << keys.size() << '\n';
    for (const std::string& key : keys) {
        out << "  {" << key << "}\n";
    }
}

void WriteText(std::ostream& out, const std::vector<CheckedPair>& pairs) {
    bool firstPair = true;
    for (const CheckedPair& pair : pairs) {
        if (!firstPair) {
            out << '\n';
        }
        firstPair = false;
        out << "first: " << (pair.first ? pair.first->string() : "(none)") << '\n';
        out << "second: " << (pair.second ? pair.second->string() : "(none)") << '\n';
        out << "paired: " << pair.report.paired << '\n';
        WriteKeys(out, "untranslated", pair.report.untranslated);
        WriteKeys(out, "obsolete", pair.report.obsolete);
        out << "duplicates: " << pair.report.duplicates.size() << '\n';
        for (const DuplicateKey& duplicate : pair.report.duplicates) {
            out << "  " << SourceName(duplicate.source) << " {" << duplicate.key << "} lines";
            for (std::size_t i = 0; i < duplicate.lines.size(); ++i) {
                out << (i == 0 ? " " : ", ") << duplicate.lines[i];
            }
            out << "; line " << duplicate.winner << " wins\n";
        }
    }
}

void WriteJson(std::ostream& out, const std::vector<CheckedPair>& pairs) {
    JsonWriter json(out);
    auto path = [&json](const std::optional<std::filesystem::path>& file) {
        if (file) {
            json.value(file->string());
        } else {
            json.null();
        }
    };
    auto keys = [&json](const std::vector<std::string>& list) {
        json.beginArray();
        for (const std::string& key : list) {
            json.value(key);
        }
        json.endArray();
    };
    json.beginObject();
    json.key("pairs");
    json.beginArray();
    for (const CheckedPair& pair : pairs) {
        json.beginObject();
        json.key("first");
        path(pair.first);
        json.key("second");
        path(pair.second);
        json.key("paired");
        json.value(static_cast<std::uint64_t>(pair.report.paired));
        json.key("untranslated");
        keys(pair.report.untranslated);
        json.key("obsolete");
        keys(pair.report.obsolete);
        json.key("duplicates");
        json.beginArray();
        for (const DuplicateKey& duplicate : pair.report.duplicates) {
            json.beginObject();
            json.key("source");
            json.value(SourceName(duplicate.source));
            json.key("key");
            json.value(duplicate.key);
            json.key("lines");
            json.beginArray();
            for (const std::size_t line : duplicate.lines) {
                json.value(static_cast<std::uint64_t>(line));
            }
            json.endArray();
            json.key("winner");
            json.value(static_cast<std::uint64_t>(duplicate.winner));
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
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

}  // namespace

int RunCheck(const CheckRequest& request, Console& console) {
    std::error_code ignored;
    const bool firstExists = std::filesystem::exists(request.first, ignored);
    const bool secondExists = std::filesystem::exists(request.second, ignored);
    const bool firstIsFolder = std::filesystem::is_directory(request.first, ignored);
    const bool secondIsFolder = std::filesystem::is_directory(request.second, ignored);
    if (firstExists && secondExists && firstIsFolder != secondIsFolder) {
        throw UsageError("FIRST and SECOND must both be files or both be folders");
    }
    std::vector<CheckedPair> pairs;
    if (!firstExists || !secondExists) {
        for (const std::string& source : {request.first, request.second}) {
            if (!std::filesystem::exists(source, ignored)) {
                console.fail(source, "no such file or folder");
            }
        }
    } else if (firstIsFolder) {
        pairs = FolderPairs(request, console);
    } else {
        pairs.push_back({request.first, request.second, {}});
    }

    std::uintmax_t largest = 0;
    for (const CheckedPair& pair : pairs) {
        largest = std::max(largest, pair.first ? FileSizeOrZero(*pair.first) : 0);
    }
    std::vector<CheckedPair> checked;
    console.beginBatch(pairs.size(), largest);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        console.progressFor(i);
        CheckedPair& pair = pairs[i];
        const std::filesystem::path& name = pair.first ? *pair.first : *pair.second;
        try {
            LineBuffer first;
            LineBuffer second;
            if (pair.first) {
                first.loadFromFile(*pair.first);
            }
            if (pair.second) {
                second.loadFromFile(*pair.second);
            }
            pair.report = BuildKeyReport(first, second);
            checked.push_back(std::move(pair));
        } catch (const std::exception& error) {
            console.fail(name, error.what());
        }
        console.fileDone(i);
    }
    console.endBatch();

    if (request.json) {
        WriteJson(console.out(), checked);
    } else {
        WriteText(console.out(), checked);
    }
    const bool findings = std::any_of(checked.begin(), checked.end(),
                                      [](const CheckedPair& pair) { return HasFindings(pair.report); });
    return console.anyFailed() || (request.strict && findings) ? 1 : 0;
}

}  // namespace lexmeld::cli
