#include "cli/CheckCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliRun.h"
#include "tests/cli/JsonReader.h"
#include "tests/common/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::JsonReader;
using testing::JsonValue;
using testing::Lines;
using testing::RunCliWith;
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
const std::string kSecond =
    "{101}{}{Poka}\r\n{100}{}{Privet}\r\n{200}{}{Old}\r\n{101}{}{Poka 2}\r\n#{300}{}{x}\r\n";

class CheckCommandTest : public testing::CliFolderTest {};

TEST_F(CheckCommandTest, TextReportListsEveryKindOfEntry) {
    write("en.msg", kFirst);
    write("ru.msg", kSecond);
    const CliRun run = RunCliWith({"check", path("en.msg"), path("ru.msg")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "first: " + path("en.msg") + "\nsecond: " + path("ru.msg") +
                           "\npaired: 3\n"
                           "untranslated: 2\n  {102}\n  {" +
                           kOddKey +
                           "}\n"
                           "obsolete: 1\n  {200}\n"
                           "duplicates: 2\n"
                           "  first {100} lines 2, 5; line 5 wins\n"
                           "  second {101} lines 1, 4; line 4 wins\n");
}

TEST_F(CheckCommandTest, JsonReportParsesBackWithTheKeyBytes) {
    write("en.msg", kFirst);
    write("ru.msg", kSecond);
    const CliRun run = RunCliWith({"check", path("en.msg"), path("ru.msg"), "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;

    const JsonValue report = JsonReader::parse(run.out);
    ASSERT_EQ(report["pairs"].items.size(), 1u);
    const JsonValue& pair = report["pairs"][0];
    EXPECT_EQ(pair["first"].text, path("en.msg"));
    EXPECT_EQ(pair["second"].text, path("ru.msg"));
    EXPECT_EQ(pair["paired"].number, 3);
    ASSERT_EQ(pair["untranslated"].items.size(), 2u);
    EXPECT_EQ(pair["untranslated"][0].text, "102");
    EXPECT_EQ(pair["untranslated"][1].text, kOddKey);
    ASSERT_EQ(pair["obsolete"].items.size(), 1u);
    EXPECT_EQ(pair["obsolete"][0].text, "200");
    const JsonValue& duplicates = pair["duplicates"];
    ASSERT_EQ(duplicates.items.size(), 2u);
    EXPECT_EQ(duplicates[0]["source"].text, "first");
    EXPECT_EQ(duplicates[0]["key"].text, "100");
    ASSERT_EQ(duplicates[0]["lines"].items.size(), 2u);
    EXPECT_EQ(duplicates[0]["lines"][0].number, 2);
    EXPECT_EQ(duplicates[0]["lines"][1].number, 5);
    EXPECT_EQ(duplicates[0]["winner"].number, 5);
    EXPECT_EQ(duplicates[1]["source"].text, "second");
    EXPECT_EQ(duplicates[1]["key"].text, "101");
    EXPECT_EQ(duplicates[1]["winner"].number, 4);
}

TEST_F(CheckCommandTest, StrictFailsOnAnyFinding) {
    struct Case {
        const char* what;
        std::string second;
        bool strict;
        int status;
    };
    const std::string first = "{1}{}{a}\r\n{2}{}{b}\r\n";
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
        write("ru.msg", c.second);
        std::vector<std::string> args = {"check", path("en.msg"), path("ru.msg")};
        if (c.strict) {
            args.push_back("--strict");
        }
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, c.status) << run.out;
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
    EXPECT_EQ(Lines(run.err).size(), 2u) << run.err;

    const JsonValue report = JsonReader::parse(run.out);
    ASSERT_EQ(report["pairs"].items.size(), 3u);
    EXPECT_EQ(report["pairs"][0]["first"].text, path("en/a.msg"));
    EXPECT_EQ(report["pairs"][0]["paired"].number, 1);
    EXPECT_EQ(report["pairs"][1]["second"].kind, JsonValue::Kind::Null);
    EXPECT_EQ(report["pairs"][1]["untranslated"][0].text, "2");
    EXPECT_EQ(report["pairs"][2]["first"].kind, JsonValue::Kind::Null);
    EXPECT_EQ(report["pairs"][2]["obsolete"][0].text, "3");
}

TEST_F(CheckCommandTest, MissingFileFailsAndTheJsonStaysValid) {
    write("en.msg", "{1}{}{a}\r\n");
    const CliRun run = RunCliWith({"check", path("en.msg"), path("missing.msg"), "--format", "json"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err, "lexmeld-cli: " + path("missing.msg") + ": no such file or folder\n");
    EXPECT_TRUE(JsonReader::parse(run.out)["pairs"].items.empty());
}

}  // namespace
}  // namespace lexmeld
