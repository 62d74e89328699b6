/*
 * Starts the program: help and version requests are answered first, then the arguments choose
 * between the Translate window and the main one.
 */
#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "ui/CommandLine.h"
#include "ui/Startup.h"
#include "ui/Translations.h"

int main(int argc, char* argv[]) {
    // Answered before QApplication exists, so these options need no display.
    if (const std::optional<int> status = lexmeld::ui::AnswerHelpOrVersion(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    lexmeld::ui::SetUpApplication(app);
    lexmeld::ui::InstallTranslations(QLocale::system());
    // QApplication has already removed the options Qt itself handles.
    const lexmeld::ui::WindowArguments arguments = lexmeld::ui::ReadWindowArguments(QApplication::arguments());
    if (!arguments.error.isEmpty()) {
        std::fprintf(stderr, "lexmeld: %s\n", qPrintable(arguments.error));
        return 2;
    }
    if (arguments.translate) {
        return lexmeld::ui::RunTranslate(app, arguments.files);
    }
    return lexmeld::ui::RunLexmeld(app);
}
