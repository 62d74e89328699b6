/*
 * Puts the collected results in order and writes them as lines of text or as one JSON document.
 * Findings refer to files by index, so both writers look paths and code pages up in results.files,
 * and SortByFile moves findings while leaving the files where they are. The writers keep the order
 * they are given, so sorting has to come first. Text output uses translated messages and JSON the
 * English ones, which keeps JSON the same in every language.
 */
#include "cli/CheckReport.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "cli/JsonWriter.h"

namespace lexmeld::cli {
namespace {


// Counts the findings per check, indexed by the numeric value of the Check, so these values must
// stay below kCheckCount. Checks without findings keep a zero.
std::array<std::size_t, kCheckCount> CountsOf(const CheckResults& results) {
    std::array<std::size_t, kCheckCount> counts{};
    for (const FileFinding& found : results.findings) {
        ++counts[static_cast<std::size_t>(found.finding.check)];
    }
    return counts;
}

// Gives the fixed word the JSON output uses for how a code page was arrived at. There is no
// default branch, so a compiler can warn when a new origin is not handled.
std::string_view OriginName(FileCodePage::Origin origin) {
    switch (origin) {
        case FileCodePage::Origin::Named:
            return "named";
        case FileCodePage::Origin::Detected:
            return "detected";
        case FileCodePage::Origin::Ascii:
            return "ascii";
        case FileCodePage::Origin::Assumed:
            break;
    }
    return "assumed";
}

void WritePairs(JsonWriter& json, const std::vector<CheckedPair>& pairs) {
    // A file that one folder lacks is written as null, so both members are present for every pair.
    auto path = [&json](const std::optional<std::filesystem::path>& file) {
        if (file) {
            json.path(file->string());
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
            json.value(duplicate.source == Side::First ? "first" : "second");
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
}

}  // namespace

void SortByFile(CheckResults& results) {
    std::stable_sort(results.findings.begin(), results.findings.end(),
                     [&results](const FileFinding& a, const FileFinding& b) {
                         const std::string& pathA = results.files[a.file].path.native();
                         const std::string& pathB = results.files[b.file].path.native();
                         return std::tie(pathA, a.finding.line, a.finding.check) <
                                std::tie(pathB, b.finding.line, b.finding.check);
                     });
}

// Writes one line per finding and then a summary. Two files, one failure, 120 paired lines and
// three printf findings end in "checked 2 files, 1 failed, 120 lines of the original paired: 3
// findings: printf 3".
void WriteCheckText(std::ostream& out, const CheckResults& results) {
    for (const FileFinding& found : results.findings) {
        const CheckedFile& file = results.files[found.file];
        out << file.path.string() << ':' << found.finding.line << ": "
            << CheckName(found.finding.check) << ": ";
        if (!found.finding.key.empty()) {
            // The key is raw bytes in the code page of its own file, and two files of one report
            // may differ in that.
            out << DecodeToUtf8(file.codePage.codePage, found.finding.key) << ": ";
        }
        out << found.finding.message.translated();
        if (found.originalFile) {
            out << " (original: " << results.files[*found.originalFile].path.string() << ':'
                << found.finding.otherLine << ')';
        }
        out << '\n';
    }
    const std::array<std::size_t, kCheckCount> counts = CountsOf(results);
    const std::size_t files = results.files.size();
    out << "checked " << files << (files == 1 ? " file" : " files");
    if (results.failed > 0) {
        out << ", " << results.failed << " failed";
    }
    // Left out when files were checked alone, where a count of 0 would say nothing.
    if (!results.pairs.empty()) {
        std::size_t paired = 0;
        for (const CheckedPair& pair : results.pairs) {
            paired += pair.report.paired;
        }
        out << ", " << paired << (paired == 1 ? " line" : " lines") << " of the original paired";
    }
    out << ": ";
    if (results.findings.empty()) {
        out << "no findings\n";
        return;
    }
    out << results.findings.size() << (results.findings.size() == 1 ? " finding:" : " findings:");
    bool first = true;
    for (const Check check : results.checks.list()) {
        // Checks that found nothing are passed over here, while the JSON counts list them with 0.
        if (const std::size_t count = counts[static_cast<std::size_t>(check)]) {
            out << (first ? " " : ", ") << CheckName(check) << ' ' << count;
            first = false;
        }
    }
    out << '\n';
}

// Writes the results as one object. All its members are written even when they are empty, so a
// reader finds "pairs" as an empty array after a check of single files.
void WriteCheckJson(std::ostream& out, const CheckResults& results) {
    JsonWriter json(out);
    json.beginObject();
    json.key("pairs");
    WritePairs(json, results.pairs);
    json.key("files");
    json.beginArray();
    for (const CheckedFile& file : results.files) {
        json.beginObject();
        json.key("path");
        json.path(file.path.string());
        json.key("codePage");
        json.value(CanonicalName(file.codePage.codePage));
        json.key("codePageFrom");
        json.value(OriginName(file.codePage.origin));
        json.endObject();
    }
    json.endArray();
    json.key("findings");
    json.beginArray();
    for (const FileFinding& found : results.findings) {
        json.beginObject();
        json.key("file");
        json.path(results.files[found.file].path.string());
        json.key("line");
        json.value(static_cast<std::uint64_t>(found.finding.line));
        json.key("key");
        // Written with value() as the bytes of the file, unlike the text output, which decodes
        // them; paths go through path() and messages through text().
        json.value(found.finding.key);
        json.key("check");
        json.value(CheckName(found.finding.check));
        json.key("message");
        json.text(found.finding.message.english());
        // Both members appear together or not at all, since `otherLine` is a line of the original
        // file and needs it to make sense.
        if (found.originalFile) {
            json.key("originalFile");
            json.path(results.files[*found.originalFile].path.string());
            json.key("originalLine");
            json.value(static_cast<std::uint64_t>(found.finding.otherLine));
        }
        json.endObject();
    }
    json.endArray();
    json.key("counts");
    json.beginObject();
    const std::array<std::size_t, kCheckCount> counts = CountsOf(results);
    // Goes through the checks that were asked for, so a 0 means that a check was in the set and
    // has no finding; "skipped" then tells which ones could not run.
    for (const Check check : results.checks.list()) {
        json.key(CheckName(check));
        json.value(static_cast<std::uint64_t>(counts[static_cast<std::size_t>(check)]));
    }
    json.endObject();
    json.key("skipped");
    json.beginArray();
    for (const SkippedCheck& skipped : results.skipped) {
        json.beginObject();
        json.key("check");
        json.value(CheckName(skipped.check));
        json.key("reason");
        json.text(skipped.reason.english());
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

}  // namespace lexmeld::cli
