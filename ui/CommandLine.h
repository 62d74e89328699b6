#pragma once

#include <optional>

namespace lexmeld::ui {

/// Answers --help (-h, -?) and --version (-v) on stdout, before QApplication would need a
/// display: the exit status when the arguments ask for one of them (an unknown option beside them
/// gets Qt's usage error and status 1), nullopt when they ask for the window. Any other arguments
/// are left to QApplication, which takes Qt's own options (-platform, -style, ...).
std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]);

}  // namespace lexmeld::ui
