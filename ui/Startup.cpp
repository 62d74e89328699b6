#include "ui/Startup.h"

#include <QApplication>
#include <QStyleFactory>

#include "ui/AppIcon.h"
#include "ui/Dialogs.h"
#include "ui/TranslateWindow.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace lexmeld::ui {

void SetUpApplication(QApplication& /*app*/) {
    QApplication::setApplicationName(QStringLiteral("Lexmeld"));
    // Lets the desktop match the window to its menu entry (and so to its icon), as on Wayland.
    QApplication::setDesktopFileName(QStringLiteral("org.lexmeld.Lexmeld"));
    QApplication::setWindowIcon(LexmeldIcon());
    // The window has fixed pixel positions, so it is laid out for one style rather than whatever the
    // desktop offers.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QApplication::setQuitOnLastWindowClosed(true);
}

int RunLexmeld(QApplication& app) {
    QtDialogs dialogs;
    TForm2 form2;
    TForm1 form1(dialogs, form2);
    QObject::connect(&form1, &TForm1::closed, &app, &QCoreApplication::quit);
    form1.show();
    return QApplication::exec();
}

int RunTranslate(QApplication& app, const QStringList& files) {
    QtDialogs dialogs;
    TranslateWindow window(dialogs);
    QObject::connect(&window, &TranslateWindow::closed, &app, &QCoreApplication::quit);
    window.show();
    window.openPair(files.value(0), files.value(1));
    return QApplication::exec();
}

}  // namespace lexmeld::ui
