#include <QApplication>

#include "ui/CommandLine.h"
#include "ui/Startup.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = lexmeld::ui::AnswerHelpOrVersion(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    lexmeld::ui::SetUpApplication(app);
    return lexmeld::ui::RunLexmeld(app);
}
