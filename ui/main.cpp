#include <QApplication>
#include <QLocale>

#include "ui/CommandLine.h"
#include "ui/Startup.h"
#include "ui/Translations.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = lexmeld::ui::AnswerHelpOrVersion(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    lexmeld::ui::SetUpApplication(app);
    lexmeld::ui::InstallTranslations(QLocale::system());
    return lexmeld::ui::RunLexmeld(app);
}
