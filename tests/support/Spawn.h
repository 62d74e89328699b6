#pragma once

// Starts programs as processes of their own and collects what they wrote.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace lexmeld::testing {

/// What a run of a program gave: its exit status (128 plus the signal's number for one that a signal
/// ended, as a shell shows it) and what it wrote.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Where a program's standard output goes.
enum class ProgramOutput {
    /// A file of the run's folder, read back into ProgramRun::out.
    File,
    /// /dev/full: every write fails with "no space left on device".
    Full,
    /// Nowhere: the standard output is closed.
    Closed,
};

namespace detail {

/// The strings as the null-ended list of pointers that exec takes; valid while `strings` is.
inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace detail

/// This process's environment, one NAME=VALUE a setting.
inline std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        settings.emplace_back(*entry);
    }
    return settings;
}

/// This environment without its language settings (LANGUAGE, LANG and every LC_*) and the settings
/// `alsoWithout` names, and with `language` in their place.
inline std::vector<std::string> EnvironmentIn(const std::vector<std::string>& language,
                                              const std::vector<std::string>& alsoWithout = {}) {
    std::vector<std::string> env;
    for (const std::string& setting : CurrentEnvironment()) {
        const std::string name = setting.substr(0, setting.find('='));
        const bool ofLanguage = name == "LANGUAGE" || name == "LANG" || name.rfind("LC_", 0) == 0;
        if (!ofLanguage && std::find(alsoWithout.begin(), alsoWithout.end(), name) == alsoWithout.end()) {
            env.push_back(setting);
        }
    }
    env.insert(env.end(), language.begin(), language.end());
    return env;
}

/// Starts `program` (a path, or a name looked up on the PATH) with the arguments `args` (its own name
/// first) and the environment `environment`, its error stream (and its output, as `output` says) in
/// files of `dir`. Returns its process id, or -1 (with a test failure) when it cannot start.
inline pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, const TempDir& dir,
                          ProgramOutput output = ProgramOutput::File) {
    const std::string outPath = (dir / "stdout.txt").string();
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (output) {
        case ProgramOutput::File:
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            break;
        case ProgramOutput::Full:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case ProgramOutput::Closed:
            posix_spawn_file_actions_addclose(&actions, 1);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = args;
    std::vector<std::string> env = environment;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, detail::Pointers(argv).data(),
                                     detail::Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return -1;
    }
    return pid;
}

/// Waits for the program started in `dir` to end and collects what it wrote, removing the files it
/// wrote into.
inline ProgramRun FinishProgram(const TempDir& dir, pid_t pid) {
    ProgramRun run;
    if (pid <= 0) {
        return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    const std::filesystem::path outPath = dir / "stdout.txt";
    const std::filesystem::path errPath = dir / "stderr.txt";
    if (std::filesystem::exists(outPath)) {
        run.out = ReadBytes(outPath);
    }
    run.err = ReadBytes(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

}  // namespace lexmeld::testing
