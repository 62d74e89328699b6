// Runs the built lexmeld as a process of its own, with no display to connect to.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

/// Runs lexmeld with `args` in this environment minus everything that names a display or a Qt
/// platform, so that a QApplication it created could not start.
ProgramRun RunWithoutDisplay(const std::vector<std::string>& args) {
    std::vector<char*> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const bool display = std::strncmp(*entry, "DISPLAY=", 8) == 0 ||
                             std::strncmp(*entry, "WAYLAND_DISPLAY=", 16) == 0 ||
                             std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) == 0;
        if (!display) {
            env.push_back(*entry);
        }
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

}  // namespace
}  // namespace lexmeld::testing
