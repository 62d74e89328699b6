// Runs the built lexmeld as a process of its own, with no display to connect to.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/CodePage.h"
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

/// The real lexmeld on the offscreen platform, driven by keys a script gives (see
/// script-input/ScriptInput.cpp), with its journals in `state`.
class ScriptedProgram {
public:
    ScriptedProgram(const std::vector<std::string>& args, const std::filesystem::path& script,
                    const std::filesystem::path& state)
        : m_output("lexmeld-scripted") {
        std::vector<std::string> all = {"lexmeld"};
        all.insert(all.end(), args.begin(), args.end());
        m_pid = SpawnProgram(LEXMELD_WINDOW_PROGRAM, all,
                             EnvironmentIn({"LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen",
                                            "QT_PLUGIN_PATH=" LEXMELD_TEST_PLUGINS,
                                            "QT_QPA_GENERIC_PLUGINS=lexmeldscript:" + script.string(),
                                            "XDG_STATE_HOME=" + state.string(),
                                            "XDG_CONFIG_HOME=" + (state / "config").string()},
                                           {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH",
                                            "QT_QPA_GENERIC_PLUGINS", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}),
                             m_output);
    }
    ~ScriptedProgram() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            FinishProgram(m_output, m_pid);
        }
    }
    ScriptedProgram(const ScriptedProgram&) = delete;
    ScriptedProgram& operator=(const ScriptedProgram&) = delete;

    /// Waits until `file` exists, for 20 seconds at most or until the program ends; true when it does.
    bool waitForFile(const std::filesystem::path& file) const {
        for (int i = 0; i < 1000 && m_pid > 0; ++i) {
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
    ProgramRun kill() {
        ::kill(m_pid, SIGKILL);
        return finish();
    }

    /// Waits for the program to end by itself (it is killed after 20 seconds).
    ProgramRun wait() {
        for (int i = 0; i < 1000; ++i) {
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == m_pid) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return kill();
    }

private:
    ProgramRun finish() {
        const ProgramRun run = FinishProgram(m_output, m_pid);
        m_pid = 0;
        return run;
    }

    TempDir m_output;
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
        EXPECT_EQ(editing.kill().status, 128 + SIGKILL);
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
    const ProgramRun run = restoring.wait();
    EXPECT_EQ(run.status, 0) << "the program did not end by itself after saving: " << run.err;
    EXPECT_EQ(ReadBytes(dir / "question.txt"),
              "Edits of “bg.msg” left unsaved when Lexmeld last ended: 3. Restore them?");
    EXPECT_EQ(ReadBytes(translation), Cp866("{1}{}{Нова игра!}\r\n{2}{}{Зареди игра}\r\n{3}{}{Изход сега}\r\n"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "state" / "lexmeld")) << "the journal outlived the save";
}

}  // namespace
}  // namespace lexmeld::testing
