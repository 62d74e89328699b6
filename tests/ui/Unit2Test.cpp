/*
 * Exercises the about window through simulated clicks and direct property reads. `form` and
 * `about` come from the fixture, and child widgets are looked up by object name. The first two
 * tests show the form and click Button2 to open the window; the last reads size, flags and labels
 * without showing anything.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "tests/ui/Form1Fixture.h"

namespace lexmeld::testing {
namespace {

using Unit2Test = Form1Fixture;

TEST_F(Unit2Test, QuestionMarkShowsTheAboutWindowAndOkHidesIt) {
    form.show();
    QPushButton* question = find<QPushButton>("Button2");
    QTest::mouseClick(question, Qt::LeftButton);
    EXPECT_TRUE(about.isVisible());
    // A second click while the window is open must leave it open, so a handler that toggled
    // visibility would fail here.
    QTest::mouseClick(question, Qt::LeftButton);
    EXPECT_TRUE(about.isVisible());
    // Not modal: the main window goes on taking input.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form.isEnabled());
    QTest::mouseClick(find<QCheckBox>("CheckBox2"), Qt::LeftButton);
    EXPECT_TRUE(form.combineOptions().addEmptyLine);

    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    // Hiding must leave the window reusable: the same `about` object has to appear again.
    QTest::mouseClick(question, Qt::LeftButton);
    EXPECT_TRUE(about.isVisible());
}

// Above Lexmeld's own window, as its child window, but not above every other program.
TEST_F(Unit2Test, AboutWindowStaysAboveTheMainWindowOnly) {
    form.show();
    QTest::mouseClick(find<QPushButton>("Button2"), Qt::LeftButton);
    // A widget has no window handle until its native window is created, and the next check
    // dereferences it.
    ASSERT_NE(about.windowHandle(), nullptr);
    EXPECT_EQ(about.windowHandle()->transientParent(), form.windowHandle());
    EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(Unit2Test, AboutWindowIsAFixedToolWindowWithoutTitleBarButtons) {
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(about.minimumSize(), QSize(195, 138));
    EXPECT_EQ(about.maximumSize(), QSize(195, 138));
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"Label1", "Lexmeld 1.0"}, {"Label3", "Korvane Translators Utility"}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.name);
        EXPECT_EQ(about.findChild<QLabel*>(QString::fromLatin1(label.name))->text(),
                  QString::fromLatin1(label.text));
    }
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("Label2"))->text().isEmpty());
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    const QLabel* address = about.findChild<QLabel*>(QStringLiteral("Label4"));
    // The window is not shown here, so isVisible() would be false for any label; isVisibleTo()
    // tells whether Label4 would appear with its parent. Empty text must mean hidden.
    EXPECT_EQ(address->isVisibleTo(&about), !address->text().isEmpty());
}

}  // namespace
}  // namespace lexmeld::testing
