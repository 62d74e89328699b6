/*
 * Runs the whole program inside the test and checks that closing the main window ends it with code
 * 0, even with the about window still open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "ui/Startup.h"

namespace lexmeld::testing {
namespace {

// Returns null if no top-level window has the name, which the last check relies on.
QWidget* topLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name)) {
            return widget;
        }
    }
    return nullptr;
}

TEST(StartupTest, ClosingTheMainWindowEndsTheProgramWhileTheAboutWindowIsOpen) {
    bool aboutWasShown = false;
    bool aboutHiddenAtStart = false;
    // Queued before the program starts, so it runs in the program's event loop, once the windows
    // exist.
    QTimer::singleShot(0, [&] {
        QWidget* form1 = topLevel("Form1");
        QWidget* form2 = topLevel("Form2");
        if (form1 == nullptr || form2 == nullptr) {
            QCoreApplication::exit(2);
            return;
        }
        aboutHiddenAtStart = !form2->isVisible();
        form1->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        aboutWasShown = form2->isVisible();
        form1->close();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Turns a program that does not end into exit code 3, apart from 2 for missing windows.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    watchdog.start(10000);

    EXPECT_EQ(ui::RunLexmeld(*qApp), 0);
    EXPECT_TRUE(aboutHiddenAtStart);
    EXPECT_TRUE(aboutWasShown);
    EXPECT_EQ(topLevel("Form1"), nullptr);
}

}  // namespace
}  // namespace lexmeld::testing
