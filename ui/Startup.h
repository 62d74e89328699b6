#pragma once

#include <QStringList>

class QApplication;

namespace lexmeld::ui {

/// Names the application "Lexmeld" (the caption of every message box), ties it to its desktop entry
/// org.lexmeld.Lexmeld, gives it the program's icon and the style whose metrics the fixed window
/// layout is measured in.
void SetUpApplication(QApplication& app);

/// Creates the main window Form1 and the hidden About window Form2, shows Form1 and runs the event loop
/// until Form1 is closed, whatever other window is still open. Returns the loop's exit code.
int RunLexmeld(QApplication& app);

/// Shows the Translate window alone, on the original and the translation `files` name (either may be
/// missing), and runs the event loop until it is closed. Returns the loop's exit code.
int RunTranslate(QApplication& app, const QStringList& files);

}  // namespace lexmeld::ui
