// Runs the built lexmeld as a process of its own, with no display to connect to.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace lexmeld::testing {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    std::array<char, 4096> block{};
    for (std::size_t got = 0; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
        text.append(block.data(), got);
    }
    return text;
}

bool NamesDisplayOrLanguage(const char* entry) {
    constexpr const char* kNames[] = {
        "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
    return std::any_of(std::begin(kNames), std::end(kNames), [entry](const char* name) {
        return std::strncmp(entry, name, std::strlen(name)) == 0;
    });
}

/// Runs lexmeld with `args` in this environment minus everything that names a display or a Qt
/// platform, so that a QApplication it created could not start, and with the language settings of
/// `language` instead of this environment's (English when there are none).
ProgramRun RunWithoutDisplay(const std::vector<std::string>& args,
                             std::vector<std::string> language = {"LC_ALL=C.UTF-8"}) {
    std::vector<char*> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!NamesDisplayOrLanguage(*entry)) {
            env.push_back(*entry);
        }
    }
    for (std::string& setting : language) {
        env.push_back(setting.data());
    }
    env.push_back(nullptr);
    std::vector<std::string> all = {"lexmeld"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    ProgramRun run;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, LEXMELD_WINDOW_PROGRAM, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
    } else {
        ADD_FAILURE() << "cannot start " << LEXMELD_WINDOW_PROGRAM;
    }
    std::fclose(out);
    std::fclose(err);
    return run;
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
