
/*
 * Runs the check command on small message files written to a test folder and compares its exit
 * status, standard output and standard error with what is expected. One pair of sources holding
 * every kind of finding is read back both as a text report and as JSON, so the two tests describe
 * the same results in two forms. The others cover strict mode, folders, a missing file and the
 * closing summary. Expected line numbers follow from the order of lines in the test data, so
 * inserting a line there shifts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/JsonText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::JsonBytes;
using testing::ParseJson;
using testing::RunCliWith;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteBytes;

// A key with a quote, a byte above 0x7F and a backslash.
const std::string kOddKey = "\"\xC0\\";

// Every kind of entry: a duplicate in each source, two untranslated keys, an obsolete one, and
// comment and empty lines that count for nothing.
const std::string kFirst =
    "#comment {1}\r\n{100}{}{Hello}\r\n{101}{}{Bye}\r\n\r\n{100}{}{Hello again}\r\n"
    "{102}{}{New}\r\n{" +
    kOddKey + "}{}{Odd}\r\n";
// Keys 100 and 101 are in both sources, in a different order; 200 is only here, and 300 sits
// behind a comment sign, so it must appear in no report.
const std::string kSecond =
    "{101}{}{Poka}\r\n{100}{}{Privet}\r\n{200}{}{Old}\r\n{101}{}{Poka 2}\r\n#{300}{}{x}\r\n";

class CheckCommandTest : public testing::CliFolderTest {};

TEST_F(CheckCommandTest, TextReportListsEveryKindOfEntry) {
    write("en.msg", kFirst);
    write("ru.msg", kSecond);
    const CliRun run = RunCliWith({"check", path("en.msg"), path("ru.msg")});
    // Findings alone leave the status at 0 and standard error empty; failing on them takes
    // --strict, tested below.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The odd key reads as Windows-1251, the code page taken when a file does not tell.
    const std::string oddKey = "\"\xD0\x90\\";  // "А\ in UTF-8
    const std::string en = path("en.msg");
    const std::string ru = path("ru.msg");
    EXPECT_EQ(run.out, en + ":2: duplicate: 100: the key is used on 2 lines: 2, 5; a lookup takes line 5\n" +
                           en + ":5: duplicate: 100: the key is used on 2 lines: 2, 5; a lookup takes line 5\n" +
                           en + ":6: untranslated: 102: no line of the translation has this key\n" + en +
                           ":7: key: " + oddKey + ": the key is not a decimal number\n" + en +
                           ":7: untranslated: " + oddKey + ": no line of the translation has this key\n" + ru +
                           ":1: duplicate: 101: the key is used on 2 lines: 1, 4; a lookup takes line 4\n" + ru +
                           ":3: obsolete: 200: no line of the original has this key\n" + ru +
                           ":4: duplicate: 101: the key is used on 2 lines: 1, 4; a lookup takes line 4\n"
                           "checked 2 files, 3 lines of the original paired: 8 findings: key 1, duplicate 4, "
                           "untranslated 2, obsolete 1\n");
}

TEST_F(CheckCommandTest, JsonReportParsesBackWithTheKeyBytes) {
    write("en.msg", kFirst);
    write("ru.msg", kSecond);
    const CliRun run = RunCliWith({"check", path("en.msg"), path("ru.msg"), "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;

    const nlohmann::json report = ParseJson(run.out);
    ASSERT_EQ(report.at("pairs").size(), 1u);
    const nlohmann::json& pair = report.at("pairs").at(0);
    EXPECT_EQ(JsonBytes(pair.at("first")), path("en.msg"));
    EXPECT_EQ(JsonBytes(pair.at("second")), path("ru.msg"));
    EXPECT_EQ(pair.at("paired").get<std::uint64_t>(), 3u);
    ASSERT_EQ(pair.at("untranslated").size(), 2u);
    EXPECT_EQ(JsonBytes(pair.at("untranslated").at(0)), "102");
    // JSON gives back the key's original bytes, whereas the text report shows it converted to
    // UTF-8. The byte 0xC0 never occurs in valid UTF-8, so it could not stand in the JSON
    // unencoded.
    EXPECT_EQ(JsonBytes(pair.at("untranslated").at(1)), kOddKey);
    ASSERT_EQ(pair.at("obsolete").size(), 1u);
    EXPECT_EQ(JsonBytes(pair.at("obsolete").at(0)), "200");
    const nlohmann::json& duplicates = pair.at("duplicates");
    // One entry for each doubled key, with its lines gathered in a list, where the text report has
    // a finding for each line.
    ASSERT_EQ(duplicates.size(), 2u);
    EXPECT_EQ(JsonBytes(duplicates.at(0).at("source")), "first");
    EXPECT_EQ(JsonBytes(duplicates.at(0).at("key")), "100");
    EXPECT_EQ(duplicates.at(0).at("lines"), nlohmann::json({2, 5}));
    // The last line with the key wins, here 5 out of 2 and 5.
    EXPECT_EQ(duplicates.at(0).at("winner").get<std::uint64_t>(), 5u);
    EXPECT_EQ(JsonBytes(duplicates.at(1).at("source")), "second");
    EXPECT_EQ(JsonBytes(duplicates.at(1).at("key")), "101");
    EXPECT_EQ(duplicates.at(1).at("winner").get<std::uint64_t>(), 4u);
}

TEST_F(CheckCommandTest, StrictFailsOnAnyFinding) {
    struct Case {
        const char* what;
        std::string second;
        bool strict;
        int status;
    };
    const std::string first = "{1}{}{a}\r\n{2}{}{b}\r\n";
    // The first case swaps the two lines to show that order is no finding. Each of the next three
    // holds a single kind of finding, so each kind is shown to fail by itself. The last has
    // untranslated, obsolete and duplicate keys together, yet gives 0 because strict is off.
    const Case cases[] = {
        {"all translated", "{2}{}{B}\r\n{1}{}{A}\r\n", true, 0},
        {"untranslated", "{1}{}{A}\r\n", true, 1},
        {"obsolete", "{1}{}{A}\r\n{2}{}{B}\r\n{3}{}{C}\r\n", true, 1},
        {"duplicated", "{1}{}{A}\r\n{2}{}{B}\r\n{2}{}{B2}\r\n", true, 1},
        {"findings without strict", "{3}{}{C}\r\n{3}{}{C}\r\n", false, 0},
    };
    write("en.msg", first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the translation left by the one before it, while the original stays
        // the same.
        write("ru.msg", c.second);
        std::vector<std::string> args = {"check", path("en.msg"), path("ru.msg")};
        if (c.strict) {
            args.push_back("--strict");
        }
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, c.status) << run.out;
        // Even a strict failure writes nothing to standard error, as findings belong to the
        // report.
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CheckCommandTest, FoldersReportEveryFileOfEitherSide) {
    write("en/a.msg", "{1}{}{a}\r\n");
    write("en/only-en.msg", "{2}{}{b}\r\n");
    write("ru/a.msg", "{1}{}{A}\r\n");
    write("ru/only-ru.msg", "{3}{}{C}\r\n");
    const CliRun run = RunCliWith({"check", path("en"), path("ru"), "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The two lines on standard error go together with status 0, so having files on one side only
    // is not a failure.
    EXPECT_EQ(SplitLines(run.err).size(), 2u) << run.err;

    const nlohmann::json report = ParseJson(run.out);
    const nlohmann::json& pairs = report.at("pairs");
    // Three pairs from four files: a.msg is matched by name, and the two others each form a pair
    // of their own. The assertion stops the test before the indexes below could go out of range.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(JsonBytes(pairs.at(0).at("first")), path("en/a.msg"));
    EXPECT_EQ(pairs.at(0).at("paired").get<std::uint64_t>(), 1u);
    // The absent side is null, and the keys of the file that is there count as untranslated, or as
    // obsolete when only the translation exists.
    EXPECT_TRUE(pairs.at(1).at("second").is_null());
    EXPECT_EQ(JsonBytes(pairs.at(1).at("untranslated").at(0)), "2");
    EXPECT_TRUE(pairs.at(2).at("first").is_null());
    EXPECT_EQ(JsonBytes(pairs.at(2).at("obsolete").at(0)), "3");
}

TEST_F(CheckCommandTest, MissingFileFailsAndTheJsonStaysValid) {
    write("en.msg", "{1}{}{a}\r\n");
    const CliRun run = RunCliWith({"check", path("en.msg"), path("missing.msg"), "--format", "json"});
    // A file that cannot be found gives status 1 without --strict, unlike a finding.
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(SplitLines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err, "lexmeld-cli: " + path("missing.msg") + ": no such file or folder\n");
    const nlohmann::json report = ParseJson(run.out);
    const nlohmann::json& pairs = report.at("pairs");
    // The list must be present and empty, so a reader of the JSON can go through it without a
    // special case for failure.
    EXPECT_TRUE(pairs.is_array());
    EXPECT_TRUE(pairs.empty());
}

TEST_F(CheckCommandTest, SummarySaysHowManyFilesFailed) {
    write("en.msg", "{1}{}{a}\r\n");
    struct SummaryCase {
        const char* name;
        std::vector<std::string> args;
        std::string summary;
    };
    // The command also takes a single file. In the second case en.msg exists, but the pair as a
    // whole counts as one failure and none of its files as checked.
    const SummaryCase cases[] = {
        {"a file that cannot be read", {path("missing.msg")}, "checked 0 files, 1 failed: no findings"},
        {"a pair with a file missing",
         {path("en.msg"), path("missing.msg")},
         "checked 0 files, 1 failed: no findings"},
        {"nothing failed", {path("en.msg")}, "checked 1 file: no findings"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"check"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCliWith(args);
        // The summary is the last line of the report, so whatever comes before it does not matter
        // here.
        EXPECT_EQ(SplitLines(run.out).back(), c.summary);
        // The expected status is derived from the summary: 1 when it contains "failed", otherwise
        // 0.
        EXPECT_EQ(run.status, c.summary.find("failed") == std::string::npos ? 0 : 1);
    }
}

}  // namespace
}  // namespace lexmeld
