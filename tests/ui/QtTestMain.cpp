#include <gtest/gtest.h>

#include <QApplication>

#include "ui/Startup.h"

// Widget tests need an application object; they run on the offscreen platform so that no display is
// needed and no window appears, also when the test list is read at build time.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lexmeld::ui::SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
