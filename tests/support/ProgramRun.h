#pragma once

// Runs the built lexmeld-cli (LEXMELD_CLI_PROGRAM) as a process of its own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace lexmeld::testing {

/// Where the program's standard output goes.
enum class ProgramOutput {
    /// A file of the test's folder, read back into CliRun::out.
    File,
    /// /dev/full: every write fails with "no space left on device".
    Full,
    /// Nowhere: the standard output is closed.
    Closed,
};

/// This environment without its language settings, and `language` in their place.
inline std::vector<std::string> EnvironmentIn(const std::vector<std::string>& language) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string setting(*entry);
        const std::string name = setting.substr(0, setting.find('='));
        if (name != "LANGUAGE" && name != "LANG" && name.rfind("LC_", 0) != 0) {
            env.push_back(setting);
        }
    }
    env.insert(env.end(), language.begin(), language.end());
    return env;
}

/// Starts the program with `args` and the language settings `language`, its error stream (and its
/// output, as `output` says) in files of `dir`. Returns its process id, or -1 when it cannot start.
inline pid_t StartProgram(const TempDir& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& language = {"LC_ALL=C.UTF-8"},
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
    std::vector<std::string> all = {LEXMELD_CLI_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> settings = EnvironmentIn(language);
    std::vector<char*> env;
    for (std::string& setting : settings) {
        env.push_back(setting.data());
    }
    env.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, LEXMELD_CLI_PROGRAM, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << LEXMELD_CLI_PROGRAM;
        return -1;
    }
    return pid;
}

/// Waits for the program started in `dir` to end and collects what it wrote. A program ended by a
/// signal has the status 128 plus the signal's number, as a shell shows it.
inline CliRun FinishProgram(const TempDir& dir, pid_t pid) {
    CliRun run;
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

/// Runs the program with `args` and the language settings `language` (English when there are none)
/// and waits for it to end.
inline CliRun RunProgram(const TempDir& dir, const std::vector<std::string>& args,
                         const std::vector<std::string>& language = {"LC_ALL=C.UTF-8"},
                         ProgramOutput output = ProgramOutput::File) {
    return FinishProgram(dir, StartProgram(dir, args, language, output));
}

}  // namespace lexmeld::testing
