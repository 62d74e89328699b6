// "-o -" sends a command's result to the standard output: the same bytes "-o FILE" writes, no file
// named "-", and the sources as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/RussianText.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::kHelloDos866;
using testing::RunCliWith;

// Code page 866, with a continuation line for preprocess to join.
const std::string kEnglish = "# Menu\r\n{1}{}{Hello}\r\n{2}{}{Quit}\r\n more\r\n";
// The same messages preprocessed, as msg2po and po2msg take them.
const std::string kEnglishJoined = "# Menu\r\n{1}{}{Hello}\r\n{2}{}{Quit more}\r\n";
const std::string kRussian = "{1}{}{" + kHelloDos866 + "}\r\n{2}{}{\x82\xEB\xE5\xAE\xA4}\r\n";

// Runs in the test's own folder, where a file named "-" would show.
class DashOutputTest : public testing::CliFolderTest {
protected:
    void SetUp() override {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        write("en.msg", kEnglish);
        write("ru.msg", kRussian);
        write("joined.msg", kEnglishJoined);
        const CliRun po =
            RunCliWith({"msg2po", "-t", path("joined.msg"), path("ru.msg"), "-o", path("ru.po")});
        ASSERT_EQ(po.status, 0) << po.err;
        m_po = read("ru.po");
    }

    void TearDown() override { std::filesystem::current_path(m_previousFolder); }

    std::filesystem::path m_previousFolder;
    std::string m_po;
};

TEST_F(DashOutputTest, EveryCommandWritesToTheStandardOutputWhatItWritesToAFile) {
    struct Case {
        const char* command;
        std::vector<std::string> sources;  // the arguments before "-o"
    };
    const Case cases[] = {
        {"preprocess", {"--convert", "dos866-win1251", path("en.msg")}},
        {"combine", {path("en.msg"), path("ru.msg")}},
        {"msg2po", {"-t", path("joined.msg"), path("ru.msg")}},
        {"po2msg", {"-t", path("joined.msg"), path("ru.po")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::string> toFile = {c.command};
        toFile.insert(toFile.end(), c.sources.begin(), c.sources.end());
        std::vector<std::string> toDash = toFile;
        toFile.insert(toFile.end(), {"-o", path("result")});
        toDash.insert(toDash.end(), {"-o", "-"});

        const CliRun file = RunCliWith(toFile);
        ASSERT_EQ(file.status, 0) << file.err;
        const CliRun dash = RunCliWith(toDash);
        EXPECT_EQ(dash.status, 0) << dash.err;
        EXPECT_EQ(dash.err, file.err);
        EXPECT_FALSE(read("result").empty());
        EXPECT_EQ(dash.out, read("result"));
        EXPECT_FALSE(std::filesystem::exists(path("-")));
        EXPECT_EQ(read("en.msg"), kEnglish);
        EXPECT_EQ(read("ru.msg"), kRussian);
        EXPECT_EQ(read("ru.po"), m_po);
        std::filesystem::remove(path("result"));
    }
}

}  // namespace
}  // namespace lexmeld
