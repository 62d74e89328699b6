/*
 * Makes a fresh set of command objects on each call and hands them over to the caller, in the
 * order they are added here.
 */
#include "cli/Command.h"

namespace lexmeld::cli {

std::vector<std::unique_ptr<Command>> AllCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(MakePreprocessCommand());
    commands.push_back(MakeCombineCommand());
    commands.push_back(MakeCheckCommand());
    commands.push_back(MakeUpdateCommand());
    commands.push_back(MakeDetectCommand());
    commands.push_back(MakeMsg2PoCommand());
    commands.push_back(MakePo2MsgCommand());
    return commands;
}

}  // namespace lexmeld::cli
