/*
 * Runs the update command on an old original, a new original and a translation, and checks its
 * text and JSON reports, its exit status and its error messages. The command matches messages by
 * key: a translated message whose original text differs counts as changed, and one that has no
 * translation counts as new even if its key is old. The shared texts contain one message or more
 * for each group, and the line numbers expected in the reports follow from the order of lines in
 * those texts. Tests write their files through the fixture before they start the command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/CliRun.h"
#include "tests/support/JsonText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::JsonBytes;
using testing::ParseJson;
using testing::RunCliWith;

// The literals here are UTF-8, so the originals are converted before they are written. The reports
// are compared with UTF-8 text, which shows that the command decodes what it reads.
std::string Cp866(std::string_view utf8) {
    return EncodeUtf8(CodePage::Dos866, utf8).bytes;
}

// Key 1 changed and is translated, 2 is unchanged, 3 was removed, 4 is new, 5 changed but has no
// translation; the original is in CP866 and the translation in Windows-1251.
const std::string kOld =
    Cp866("{1}{}{Открыть файл}\r\n{2}{}{Выход}\r\n{3}{}{Скоро уйдёт}\r\n{5}{}{Ошибка}\r\n");
const std::string kNew =
    Cp866("{1}{}{Открыть папку}\r\n{2}{}{Выход}\r\n{4}{}{Новое}\r\n{5}{}{Ошибка чтения}\r\n");
// Key 5 is absent, so its changed original is reported as new: 4 and 5 are new, 3 is removed, 1 is
// changed and 2 is unchanged.
const std::string kTranslation = "{1}{}{Open the file}\r\n{2}{}{Exit}\r\n{3}{}{Going soon}\r\n";

class UpdateCommandTest : public testing::CliFolderTest {
protected:
    // The folder is put directly before the file names, so a value other than the empty default
    // must end with a slash.
    void writePair(const std::string& folder = "") {
        write(folder + "old.msg", kOld);
        write(folder + "new.msg", kNew);
        write(folder + "ru.msg", kTranslation);
    }
};

TEST_F(UpdateCommandTest, TextReportListsTheFourGroupsWithTheWordDiff) {
    writePair();
    const CliRun run = RunCliWith({"update", "--previous", path("old.msg"), path("new.msg"), path("ru.msg")});
    // Changes alone do not make the run fail; that takes --strict, as the JSON test below shows.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Each line points into the file where the message can be found: new ones into the new
    // original, removed ones into the old original, changed ones into the translation. Unchanged
    // messages appear only in the totals. In the diff, [-...-] encloses words taken out and
    // {+...+} words put in, while the common word stays bare.
    EXPECT_EQ(run.out, path("new.msg") + ":3: new: 4: Новое\n" + path("new.msg") +
                           ":4: new: 5: Ошибка чтения\n" + path("old.msg") + ":3: removed: 3: Скоро уйдёт\n" +
                           path("ru.msg") +
                           ":1: changed: 1: Открыть [-файл-]{+папку+}\n"
                           "2 new, 1 removed, 1 changed, 1 unchanged\n");
}

TEST_F(UpdateCommandTest, JsonReportParsesBackAndStrictFailsOnAChange) {
    writePair();
    // A comment above the translation's lines, so that each line number tells which file it is of.
    write("ru.msg", "# ru\r\n" + kTranslation);
    const CliRun run = RunCliWith({"update", "--previous", path("old.msg"), path("new.msg"), path("ru.msg"),
                                   "--format", "json", "--strict"});
    // The report is still written in full when --strict turns the change into status 1.
    EXPECT_EQ(run.status, 1) << run.err;
    const nlohmann::json report = ParseJson(run.out);
    ASSERT_EQ(report.at("pairs").size(), 1U);
    const nlohmann::json& pair = report.at("pairs").at(0);
    EXPECT_EQ(JsonBytes(pair.at("previous")), path("old.msg"));
    ASSERT_EQ(pair.at("new").size(), 2U);
    EXPECT_EQ(pair.at("new").at(1).at("line").get<std::uint64_t>(), 4U);
    ASSERT_EQ(pair.at("removed").size(), 1U);
    EXPECT_EQ(JsonBytes(pair.at("removed").at(0).at("key")), "3");
    EXPECT_EQ(pair.at("removed").at(0).at("line").get<std::uint64_t>(), 3U);
    ASSERT_EQ(pair.at("changed").size(), 1U);
    const nlohmann::json& changed = pair.at("changed").at(0);
    EXPECT_EQ(changed.at("originalLine").get<std::uint64_t>(), 1U);
    EXPECT_EQ(changed.at("translationLine").get<std::uint64_t>(), 2U);
    EXPECT_EQ(changed.at("previous").get<std::string>(), "Открыть файл");
    EXPECT_EQ(changed.at("original").get<std::string>(), "Открыть папку");
    EXPECT_EQ(changed.at("translation").get<std::string>(), "Open the file");
    EXPECT_EQ(changed.at("diff").get<std::string>(), "Открыть [-файл-]{+папку+}");
    EXPECT_EQ(pair.at("unchanged").get<std::uint64_t>(), 1U);
    EXPECT_EQ(report.at("counts").at("changed").get<std::uint64_t>(), 1U);

    // Nothing to look at again: --strict passes.
    write("ru.msg", "{2}{}{Exit}\r\n");
    // With key 1 untranslated, its changed text counts as new, as key 5 does. New and removed
    // messages remain, so this also shows that --strict fails on changed ones alone.
    EXPECT_EQ(
        RunCliWith({"update", "--previous", path("old.msg"), path("new.msg"), path("ru.msg"), "--strict"})
            .status,
        0);
}

TEST_F(UpdateCommandTest, FoldersArePairedByRelativePath) {
    writePair();
    write("v1/a/x.msg", kOld);
    write("v2/a/x.msg", kNew);
    // This file has no partner in v1 or in ru. The run still succeeds, but it warns on the error
    // output and gives null as the previous path.
    write("v2/b.msg", "{9}{}{Only new}\r\n");
    write("ru/a/x.msg", kTranslation);
    const CliRun run =
        RunCliWith({"update", "--previous", path("v1"), path("v2"), path("ru"), "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("all its keys count as new"), std::string::npos) << run.err;
    const nlohmann::json report = ParseJson(run.out);
    ASSERT_EQ(report.at("pairs").size(), 2U);
    EXPECT_EQ(report.at("pairs").at(0).at("changed").size(), 1U);
    EXPECT_TRUE(report.at("pairs").at(1).at("previous").is_null());
    // a/x.msg adds keys 4 and 5, and b.msg adds key 9, which makes 3.
    EXPECT_EQ(report.at("counts").at("new").get<std::uint64_t>(), 3U);
}

TEST_F(UpdateCommandTest, MixingAFileAndAFolderIsAUsageError) {
    writePair();
    write("v1/x.msg", kOld);
    const CliRun run = RunCliWith({"update", "--previous", path("v1"), path("new.msg"), path("ru.msg")});
    // A folder beside files is wrong in the arguments themselves and gives 2. Below, the arguments
    // fit together but a file does not exist, which gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--previous"), std::string::npos) << run.err;
    const CliRun missing =
        RunCliWith({"update", "--previous", path("none.msg"), path("new.msg"), path("ru.msg")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.msg"), std::string::npos) << missing.err;
}

TEST_F(UpdateCommandTest, AFileWhoseCodePageCannotBeToldNamesTheOptionThatTellsIt) {
    writePair();
    // Two letters are too few to tell the code pages apart.
    write("unsure.msg", "{1}{}{\xE0\xE1}\r\n");
    // The first entry of files is the option itself and the rest are file names. One file in each
    // row is the uncertain one: for either original the message must name --template-encoding, for
    // the translation --encoding.
    const struct {
        std::vector<std::string> files;
        std::string option;
    } cases[] = {
        {{"--previous", "unsure.msg", "new.msg", "ru.msg"}, "--template-encoding"},
        {{"--previous", "old.msg", "unsure.msg", "ru.msg"}, "--template-encoding"},
        {{"--previous", "old.msg", "new.msg", "unsure.msg"}, "--encoding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        std::vector<std::string> args{"update", c.files[0]};
        // Starts at 1 because the option at index 0 must not be turned into a path.
        for (std::size_t i = 1; i < c.files.size(); ++i) {
            args.push_back(path(c.files[i]));
        }
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, 1);
        // The message gives the bare file name, without its folder.
        EXPECT_NE(
            run.err.find("cannot tell which code page unsure.msg is written in; name it with " + c.option),
            std::string::npos)
            << run.err;
    }
}

}  // namespace
}  // namespace lexmeld
