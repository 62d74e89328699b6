#include <QApplication>

#include "ui/Startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    lexmeld::ui::SetUpApplication(app);
    return lexmeld::ui::RunLexmeld(app);
}
