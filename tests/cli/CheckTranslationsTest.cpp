// lexmeld-cli check with the checks of a translation among the others, of its length and of its
// spelling: their options, their findings in both reports, and a missing dictionary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/CliRun.h"
#include "tests/support/JsonText.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::JsonBytes;
using testing::SplitLines;
using testing::ParseJson;
using testing::RunCliWith;

// An English original in CP866 (ASCII) and its Russian translation in Windows-1251, written here in
// UTF-8: key 101 translates "Open the door" otherwise than 100 and 102, 104 gives "Shut" the
// translation of "Close", 105 has a misspelled word and is long.
const std::string kOriginal =
    "{100}{}{Open the door}\r\n{101}{}{Open the door}\r\n{102}{}{Open the door}\r\n"
    "{103}{}{Close}\r\n{104}{}{Shut}\r\n{105}{}{You have %d caps, %s.}\r\n";
// The text of 105 is 41 characters long, and the limits used in the tests, 30, 40 and 41, are
// chosen around that number. Its "превет" is the one word the spelling test expects to be
// reported.
const std::string kTranslation =
    "{100}{}{Открыть дверь}\r\n{101}{}{Открой дверь}\r\n{102}{}{Открыть дверь}\r\n"
    "{103}{}{Закрыть}\r\n{104}{}{Закрыть}\r\n{105}{}{У вас %d крышек, превет из Vault-Tec, %s.}\r\n";

// SetUp writes the pair anew before each test, so a test may add files of its own without touching
// another's.
class CheckTranslationsTest : public testing::CliFolderTest {
protected:
    void SetUp() override {
        write("en.msg", EncodeUtf8(CodePage::Dos866, kOriginal).bytes);
        write("ru.msg", EncodeUtf8(CodePage::Win1251, kTranslation).bytes);
    }

    // Runs check on the pair, with the options after the two paths. A test that needs other files
    // calls RunCliWith itself.
    CliRun check(std::vector<std::string> options) const {
        std::vector<std::string> args = {"check", path("en.msg"), path("ru.msg")};
        args.insert(args.end(), options.begin(), options.end());
        return RunCliWith(args);
    }
};

TEST_F(CheckTranslationsTest, EachCheckIsFoundOnTheTranslationsLine) {
    // --checks replaces the default choice, so reused, which belongs to the style checks, has to
    // be named along with the others.
    const CliRun run = check({"--checks", "inconsistent,reused,maxlength,spelling", "--max-length", "30",
                              "--language", "ru"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string ru = path("ru.msg") + ":";
    const std::string original = " (original: " + path("en.msg") + ":";
    // Of 100, 101 and 102 only 101 is reported, since the other two agree with each other. Of 103
    // and 104, which share "Закрыть", the later one is reported and points back to 103. 41
    // characters against 30 makes 11 over. The language was given as "ru", and the dictionary is
    // named ru_RU.
    const std::vector<std::string> expected = {
        ru + "2: inconsistent: 101: the same original is translated otherwise at 2 other keys: \"Открыть дверь\" "
             "(100, 102)" + original + "2)",
        ru + "5: reused: 104: the same translation is given to the original of 1 other key: \"Close\" (103)" +
            original + "5)",
        ru + "6: maxlength: 105: 41 characters, 11 over the limit of 30" + original + "6)",
        ru + "6: spelling: 105: \"превет\" is not in the ru_RU dictionary" + original + "6)",
        std::string("checked 2 files, 6 lines of the original paired: 4 findings: inconsistent 1, reused 1, ") +
            "maxlength 1, spelling 1",
    };
    EXPECT_EQ(SplitLines(run.out), expected);
}

TEST_F(CheckTranslationsTest, TheDefaultFindsInconsistentAndWithALimitMaxlength) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> checks;
    };
    // A limit switches maxlength on without --checks. The limit itself is still allowed: 41
    // characters pass at 41 and fail at 40. In bytes the result is the same, because Windows-1251
    // uses one byte for each letter. "all" brings neither maxlength, which has no limit here, nor
    // a spelling finding, although 105 has a misspelled word.
    const Case cases[] = {
        {{}, {"inconsistent"}},
        {{"--max-length", "40"}, {"inconsistent", "maxlength"}},
        {{"--max-length", "40", "--length-unit", "bytes"}, {"inconsistent", "maxlength"}},
        {{"--max-length", "41"}, {"inconsistent"}},
        {{"--checks", "style"}, {"reused"}},
        {{"--checks", "all"}, {"inconsistent", "reused"}},
        {{"--exclude-checks", "inconsistent,reused"}, {}},
    };
    for (const Case& c : cases) {
        // The leading :: is needed, because inside lexmeld the name testing means
        // lexmeld::testing, and PrintToString is GoogleTest's.
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> options = c.options;
        options.emplace_back("--format");
        options.emplace_back("json");
        const CliRun run = check(options);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> checks;
        const nlohmann::json report = ParseJson(run.out);
        for (const nlohmann::json& finding : report.at("findings")) {
            const std::string name = JsonBytes(finding.at("check"));
            // Other checks may report on the same pair. Filtering by name keeps this test to its
            // four, in the order in which the report gives them.
            if (name == "inconsistent" || name == "reused" || name == "maxlength" || name == "spelling") {
                checks.push_back(name);
            }
        }
        EXPECT_EQ(checks, c.checks);
    }
}

TEST_F(CheckTranslationsTest, WordsOfThePersonalListAreKnown) {
    // "превет" is the word that spelling reports in the test of all four checks; listed here, it
    // leaves the summary with no findings.
    write("words.txt", "# game words\nпревет\n");
    const CliRun run = check({"--checks", "spelling", "--personal-words", path("words.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SplitLines(run.out).back(), "checked 2 files, 6 lines of the original paired: no findings");
}

// A language without a dictionary is noted once and its check left out; the run still succeeds.
TEST_F(CheckTranslationsTest, WithoutADictionarySpellingIsSkippedOnce) {
    // Two pairs of files are checked, so a note made for each file would appear more than once in
    // the exact comparison of stderr below.
    write("en/b.msg", "{1}{}{Text}\r\n");
    write("ru/b.msg", "{1}{}{Texte}\r\n");
    write("en/c.msg", "{1}{}{Text}\r\n");
    write("ru/c.msg", "{1}{}{Texte}\r\n");
    const CliRun text =
        RunCliWith({"check", path("en"), path("ru"), "--checks", "spelling", "--language", "ja", "--strict"});
    // Even --strict leaves the status at 0: a check that was skipped is not a finding.
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err,
              "lexmeld-cli: note: spelling is not checked: there is no Hunspell dictionary of the language \"ja\" "
              "in /usr/share/hunspell\n");

    // The other check named still runs. counts holds reused alone, without a zero for spelling,
    // which is listed under skipped.
    const CliRun json = check({"--checks", "spelling,reused", "--language", "ja", "--format", "json"});
    EXPECT_EQ(json.status, 0) << json.err;
    const nlohmann::json report = ParseJson(json.out);
    ASSERT_EQ(report.at("skipped").size(), 1u);
    EXPECT_EQ(JsonBytes(report.at("skipped").at(0).at("check")), "spelling");
    EXPECT_EQ(report.at("counts"), nlohmann::json({{"reused", 1}}));
}

// The same original text in files of both folders is one text, and a key of another file is named
// with it.
TEST_F(CheckTranslationsTest, FoldersAreCheckedAsOnePair) {
    // "Save game" occurs three times over the two files: keys 1 and 7 have the same translation
    // and key 8 another, so 8 is the one reported.
    write("en/menu.msg", EncodeUtf8(CodePage::Dos866, "{1}{}{Save game}\r\n").bytes);
    write("ru/menu.msg", EncodeUtf8(CodePage::Win1251, "{1}{}{Сохранить игру}\r\n").bytes);
    write("en/dialog.msg", EncodeUtf8(CodePage::Dos866, "{7}{}{Save game}\r\n{8}{}{Save game}\r\n").bytes);
    write("ru/dialog.msg", EncodeUtf8(CodePage::Win1251, "{7}{}{Сохранить игру}\r\n{8}{}{Записать игру}\r\n").bytes);
    const CliRun run = RunCliWith({"check", path("en"), path("ru")});
    EXPECT_EQ(run.status, 0) << run.err;
    // One finding and the summary are expected; the count is asserted first because the next line
    // indexes the vector.
    ASSERT_EQ(SplitLines(run.out).size(), 2u) << run.out;
    // The other keys are listed with the one of the same file first and bare (7), then the one of
    // menu.msg with its path, as the number 1 alone would not say which file is meant.
    EXPECT_EQ(SplitLines(run.out)[0], path("ru/dialog.msg") +
                                     ":2: inconsistent: 8: the same original is translated otherwise at 2 other "
                                     "keys: \"Сохранить игру\" (7, 1 (" +
                                     path("ru/menu.msg") + ")) (original: " + path("en/dialog.msg") + ":2)");
}

TEST_F(CheckTranslationsTest, OptionsThatCannotBeMetAreUsageErrors) {
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // Naming maxlength without a limit is an error, whereas "all" without a limit simply leaves it
    // out. A word list that does not exist is refused with the usage status too.
    const Case cases[] = {
        {{"--checks", "errors,maxlength"}, "maxlength needs the limit: --max-length N"},
        {{"--max-length", "0"}, "a limit is a whole number above 0, not \"0\""},
        {{"--max-length", "ten"}, "not \"ten\""},
        {{"--length-unit", "lines"}, "lines"},
        {{"--language", "../ru_RU"}, "a language is a code such as ru, uk or pt_BR"},
        {{"--checks", "spelling", "--personal-words", "/nonexistent/words.txt"}, "/nonexistent/words.txt does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both files exist and are well formed, so only the options can cause the failure.
        const CliRun run = check(c.options);
        EXPECT_EQ(run.status, 2);
        // The failure has to come before any report is printed. Of the message only a fragment is
        // searched for, so the text around it may change.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace lexmeld
