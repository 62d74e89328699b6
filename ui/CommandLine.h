#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace lexmeld::ui {

/// Answers --help (-h, -?) and --version (-v) on stdout, before QApplication would need a
/// display: the exit status when the arguments ask for one of them (an unknown option beside them
/// gets Qt's usage error and status 1), nullopt when they ask for the window. Any other arguments
/// are left to QApplication, which takes Qt's own options (-platform, -style, ...).
std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]);

/// What the arguments left after Qt's own ask the window for.
struct WindowArguments {
    /// --translate: the Translate window instead of the main one, on `files` (the original, then the
    /// translation, both optional).
    bool translate = false;
    QStringList files;
    /// Why the arguments cannot be followed (a usage error); empty when they can.
    QString error;
};

/// Reads `arguments` (QCoreApplication::arguments(), the program's name first). Arguments other than
/// --translate and its files are passed over, as before it existed.
WindowArguments ReadWindowArguments(const QStringList& arguments);

}  // namespace lexmeld::ui
