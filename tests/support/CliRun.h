#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "tests/support/Spawn.h"
#include "tests/support/TempDir.h"

namespace lexmeld::testing {

/// What one run of lexmeld-cli gave, in-process or as a process of its own.
using CliRun = ProgramRun;

/// Runs lexmeld-cli in-process; `terminal` tells it that its error stream is a terminal.
inline CliRun RunCliWith(const std::vector<std::string>& args, bool terminal = false) {
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = cli::RunCli(args, out, err, terminal);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// The lines of `text`, without their line breaks.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// A fresh folder per test, with files named relative to it.
class CliFolderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((m_dir / name).parent_path());
        WriteBytes(m_dir / name, bytes);
    }
    std::string read(const std::string& name) const { return ReadBytes(m_dir / name); }

    TempDir m_dir;
};

}  // namespace lexmeld::testing
