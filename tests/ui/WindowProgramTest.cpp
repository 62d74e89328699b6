// Runs the built lexmeld as a process of its own, with no display to connect to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Spawn.h"
#include "tests/support/TempDir.h"

namespace lexmeld::testing {
namespace {

/// Runs lexmeld with `args` in this environment minus everything that names a display or a Qt
/// platform, so that a QApplication it created could not start, and with the language settings of
/// `language` instead of this environment's (English when there are none).
ProgramRun RunWithoutDisplay(const std::vector<std::string>& args,
                             const std::vector<std::string>& language = {"LC_ALL=C.UTF-8"}) {
    const TempDir dir;
    std::vector<std::string> all = {"lexmeld"};
    all.insert(all.end(), args.begin(), args.end());
    return FinishProgram(
        dir, SpawnProgram(LEXMELD_WINDOW_PROGRAM, all,
                          EnvironmentIn(language, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}), dir));
}

struct InfoCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string outStart;  ///< what stdout starts with
    std::string errHas;    ///< what stderr holds, if anything
};

TEST(WindowProgramTest, AnswersHelpAndVersionWithoutADisplay) {
    const std::string help = "Usage: lexmeld [options]\nLexmeld preprocesses and combines";
    const InfoCase cases[] = {
        {"help", {"--help"}, 0, help, ""},
        {"short help", {"-h"}, 0, help, ""},
        {"version", {"--version"}, 0, "lexmeld " LEXMELD_VERSION "\n", ""},
        {"short version", {"-v"}, 0, "lexmeld " LEXMELD_VERSION "\n", ""},
        {"question mark", {"-?"}, 0, help, ""},
        {"unknown option beside help", {"--help", "--frobnicate"}, 1, "", "Unknown option 'frobnicate'"},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunWithoutDisplay(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart);
        if (c.errHas.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
        }
    }
}

// The window's texts follow the system's language as Qt reads it: LANGUAGE's list of preferences
// first, even where the locale is C, then LC_ALL, LC_MESSAGES and LANG. The version stays as it is.
TEST(WindowProgramTest, AnswersInTheSystemsLanguage) {
    const std::string russian =
        "Использование: lexmeld [параметры]\nLexmeld обрабатывает и сводит 8-битные файлы сообщений";
    const std::string english = "Usage: lexmeld [options]\nLexmeld preprocesses and combines";
    const struct {
        std::vector<std::string> language;
        std::vector<std::string> args;
        std::string outStart;
    } cases[] = {
        {{"LANGUAGE=ru"}, {"--help"}, russian},
        {{"LC_ALL=C.UTF-8", "LANGUAGE=ru"}, {"--help"}, russian},
        {{"LC_ALL=ru_RU.UTF-8"}, {"--help"}, russian},
        {{"LANG=ru_RU.UTF-8"}, {"--help"}, russian},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=de:ru"}, {"--help"}, russian},
        {{"LANG=ru_RU.UTF-8", "LANGUAGE=en:ru"}, {"--help"}, english},
        {{"LANG=de_DE.UTF-8"}, {"--help"}, english},
        {{}, {"--help"}, english},
        {{"LANGUAGE=ru"}, {"--version"}, "lexmeld " LEXMELD_VERSION "\n"},
    };
    for (const auto& c : cases) {
        std::string settings;
        for (const std::string& setting : c.language) {
            settings += setting + " ";
        }
        SCOPED_TRACE(settings + c.args[0]);
        const ProgramRun run = RunWithoutDisplay(c.args, c.language);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << run.out;
    }
}

}  // namespace
}  // namespace lexmeld::testing
