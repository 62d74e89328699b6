#pragma once

#include <memory>
#include <vector>

#include "common/Interrupt.h"

namespace CLI {
class App;
}

namespace lexmeld::cli {

class Console;

/// One command of lexmeld-cli. It declares itself: its name, options and help go onto the command
/// line, the values parsed into the command, and run() does the work with them.
class Command {
public:
    virtual ~Command() = default;

    /// Adds the command, its options and its help to `app`, and returns the command's own App.
    virtual CLI::App& declare(CLI::App& app) = 0;
    /// Runs the command as parsed; notes, failures and results go to `console`. Returns the exit
    /// status. Throws UsageError for arguments that do not go together.
    virtual int run(Console& console) = 0;
    /// What SIGINT and SIGTERM do while the command runs: a command that writes files stops between
    /// them (see RunBatch); one that only reads ends at once.
    virtual InterruptMode onInterrupt() const { return InterruptMode::EndAtOnce; }
};

// The commands, each defined in its own file.
std::unique_ptr<Command> MakePreprocessCommand();
std::unique_ptr<Command> MakeCombineCommand();
std::unique_ptr<Command> MakeCheckCommand();
std::unique_ptr<Command> MakeDetectCommand();
std::unique_ptr<Command> MakeMsg2PoCommand();
std::unique_ptr<Command> MakePo2MsgCommand();
std::unique_ptr<Command> MakeUpdateCommand();

/// Every command, in the order the help lists them.
std::vector<std::unique_ptr<Command>> AllCommands();

}  // namespace lexmeld::cli
