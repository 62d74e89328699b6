#pragma once

// Runs the built lexmeld-cli (LEXMELD_CLI_PROGRAM) as a process of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/Spawn.h"
#include "tests/support/TempDir.h"

namespace lexmeld::testing {

/// Starts the program with `args` and the language settings `language`, its error stream (and its
/// output, as `output` says) in files of `dir`. Returns its process id, or -1 when it cannot start.
inline pid_t StartProgram(const TempDir& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& language = {"LC_ALL=C.UTF-8"},
                          ProgramOutput output = ProgramOutput::File) {
    std::vector<std::string> all = {LEXMELD_CLI_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    return SpawnProgram(LEXMELD_CLI_PROGRAM, all, EnvironmentIn(language), dir, output);
}

/// Runs the program with `args` and the language settings `language` (English when there are none)
/// and waits for it to end (see FinishProgram).
inline CliRun RunProgram(const TempDir& dir, const std::vector<std::string>& args,
                         const std::vector<std::string>& language = {"LC_ALL=C.UTF-8"},
                         ProgramOutput output = ProgramOutput::File) {
    return FinishProgram(dir, StartProgram(dir, args, language, output));
}

}  // namespace lexmeld::testing
