// Runs the built lexmeld as a process of its own, with no display to connect to.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/TempDir.h"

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

/// The real lexmeld on the offscreen platform, driven by keys a script gives (see
/// script-input/ScriptInput.cpp), with its journals in `state`.
class ScriptedProgram {
public:
    ScriptedProgram(const std::vector<std::string>& args, const std::filesystem::path& script,
                    const std::filesystem::path& state) {
        std::vector<std::string> settings = {
            "QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8", "QT_PLUGIN_PATH=" LEXMELD_TEST_PLUGINS,
            "QT_QPA_GENERIC_PLUGINS=lexmeldscript:" + script.string(), "XDG_STATE_HOME=" + state.string()};
        std::vector<char*> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (!NamesDisplayOrLanguage(*entry) && std::strncmp(*entry, "XDG_STATE_HOME=", 15) != 0 &&
                std::strncmp(*entry, "QT_", 3) != 0) {
                env.push_back(*entry);
            }
        }
        for (std::string& setting : settings) {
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
        if (posix_spawn(&m_pid, LEXMELD_WINDOW_PROGRAM, nullptr, nullptr, argv.data(), env.data()) != 0) {
            ADD_FAILURE() << "cannot start " << LEXMELD_WINDOW_PROGRAM;
            m_pid = 0;
        }
    }
    ~ScriptedProgram() {
        if (m_pid != 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ScriptedProgram(const ScriptedProgram&) = delete;
    ScriptedProgram& operator=(const ScriptedProgram&) = delete;

    /// Waits until `file` exists or the program ends; true when it exists.
    bool waitForFile(const std::filesystem::path& file) const {
        for (int i = 0; i < 1000; ++i) {
            if (std::filesystem::exists(file)) {
                return true;
            }
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    /// Ends the program as a crash would: it gets no chance to save or clean up.
    void kill() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        m_pid = 0;
    }

    /// Waits for the program to end by itself; its exit status, or -1 when it did not end in time.
    int wait() {
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t m_pid = 0;
};

std::string Cp866(std::string_view utf8) {
    return EncodeUtf8(CodePage::Dos866, utf8).bytes;
}

// The journal keeps every edit made before a kill: started again on the pair, the program offers each
// back, and once restored and saved they are all in the file.
TEST(WindowProgramTest, EveryEditMadeBeforeASigkillIsOfferedBackWhenThePairIsOpenedAgain) {
    const TempDir dir("lexmeld-window-journal");
    const std::filesystem::path original = dir / "ru.msg";
    const std::filesystem::path translation = dir / "bg.msg";
    WriteBytes(original, Cp866("{1}{}{Новая игра}\r\n{2}{}{Загрузить игру}\r\n{3}{}{Выход}\r\n"));
    const std::string untouched = Cp866("{1}{}{Нова игра}\r\n{3}{}{Изход}\r\n");
    WriteBytes(translation, untouched);
    const std::vector<std::string> args = {"--translate", original.string(), translation.string()};

    WriteBytes(dir / "edit.script",
               "wait translationEditor\n"
               "type !\n"
               "key Ctrl+Down\n"
               "type Зареди игра\n"
               "key Ctrl+Down\n"
               "type  сега\n"
               "key Ctrl+Up\n"
               "done " + (dir / "edited").string() + "\n");
    {
        ScriptedProgram editing(args, dir / "edit.script", dir / "state");
        ASSERT_TRUE(editing.waitForFile(dir / "edited")) << "the edits were not made";
        editing.kill();
    }
    ASSERT_EQ(ReadBytes(translation), untouched);

    WriteBytes(dir / "restore.script",
               "dialog\n"
               "dump " + (dir / "question.txt").string() + "\n"
               "key Alt+Y\n"
               "wait translationEditor\n"
               "key Ctrl+S\n"
               "wait translationEditor\n"
               "key Ctrl+W\n");
    ScriptedProgram restoring(args, dir / "restore.script", dir / "state");
    EXPECT_EQ(restoring.wait(), 0) << "the program did not end after saving";
    EXPECT_EQ(ReadBytes(dir / "question.txt"),
              "Edits of “bg.msg” left unsaved when Lexmeld last ended: 3. Restore them?");
    EXPECT_EQ(ReadBytes(translation), Cp866("{1}{}{Нова игра!}\r\n{2}{}{Зареди игра}\r\n{3}{}{Изход сега}\r\n"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "state" / "lexmeld")) << "the journal outlived the save";
}

}  // namespace
}  // namespace lexmeld::testing
