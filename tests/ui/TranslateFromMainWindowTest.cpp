/*
 * Reaches the Translate window by way of the main form, through its shortcut, its context menus,
 * the key report's button and showTranslate(), and checks which pair it then holds. SetUp writes
 * that pair, and a test puts the paths into the form's source fields before it opens the window.
 * Opening may go on after the call returns, so waitForTranslate() has to come before a test reads
 * entries(). Answers to dialogs are queued before the step that asks for them. The last test
 * follows unsaved edits through closing the form itself.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/ui/Form1Fixture.h"
#include "tests/ui/TranslateFixture.h"
#include "ui/KeyReportWindow.h"
#include "ui/OutputView.h"
#include "ui/TranslateWindow.h"

namespace lexmeld::testing {
namespace {

/// The main window with journals kept in the test's folder, shown and active.
class TranslateFromMainWindowTest : public Form1Fixture {
protected:
    void SetUp() override {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The two files are in different code pages on purpose, so a test can tell which of them a
        // session took its code page from. Entry 2 is missing from the translation, which leaves
        // one text to fill in.
        original = write("ru.msg", InCodePage("{1}{}{Выход}\r\n{2}{}{Новая игра}\r\n", CodePage::Dos866));
        translation = write("bg.msg", InCodePage("{1}{}{Изход}\r\n", CodePage::Win1251));
    }

    void TearDown() override {
        if (ui::TranslateWindow* window = form.translateWindow()) {
            // The answer must be queued before close(), which may ask about unsaved edits. A test
            // that never opened the window has nothing to close.
            dialogs.saveChoices.push_back(ui::Dialogs::SaveChoice::Discard);
            window->close();
            waitForTranslate();
        }
    }

    void waitForTranslate() const {
        ASSERT_NE(form.translateWindow(), nullptr) << "no Translate window";
        // The form is asked for its window at each poll, for up to 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form.translateWindow()->busy(); }, 20000));
    }

    /// The actions of the context menu that `show` opens, read while it is open.
    static QList<QAction*> contextMenuActions(const std::function<void()>& show) {
        QList<QAction*> actions;
        // A menu run modally keeps show() from returning, so the timer is queued first and fires
        // inside the menu's own event loop. Closing the menu there lets show() return. With no
        // popup open the list stays empty, and the caller's contains() check fails.
        QTimer::singleShot(0, [&actions] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                actions = menu->actions();
                menu->close();
            }
        });
        show();
        return actions;
    }

    JournalsInFolder journals{dir / "state"};
    std::string original;
    std::string translation;
};

TEST_F(TranslateFromMainWindowTest, TheFieldsAndTheOutputViewOfferTranslateInTheirMenusAndNameItsKey) {
    // The menus are searched for this same pointer, so an entry that merely has the same text
    // would not pass.
    QAction* translate = form.findChild<QAction*>(QStringLiteral("translate"));
    ASSERT_NE(translate, nullptr);
    EXPECT_EQ(translate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    for (const char* name : {"FilenameEdit1", "FilenameEdit2"}) {
        SCOPED_TRACE(name);
        ui::FilenameEdit* field = find<ui::FilenameEdit>(name);
        EXPECT_TRUE(field->shownToolTip().endsWith(QStringLiteral(u"\nTranslate…: Ctrl+T")))
            << field->shownToolTip().toStdString();
        const QList<QAction*> actions = contextMenuActions([field] {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
            QApplication::sendEvent(field->lineEdit(), &event);
        });
        EXPECT_TRUE(actions.contains(translate));
    }
    auto* view = find<ui::OutputView>("RichEdit3");
    EXPECT_TRUE(view->toolTip().contains(QStringLiteral(u"Translate…: Ctrl+T"))) << view->toolTip().toStdString();
    const QList<QAction*> actions = contextMenuActions([view] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
        // The event goes to the viewport, where a scroll area gets its context menu events.
        QApplication::sendEvent(view->viewport(), &event);
    });
    EXPECT_TRUE(actions.contains(translate));
}

TEST_F(TranslateFromMainWindowTest, TheKeyOpensTheFirstSourceAsTheOriginalAndTheSecondAsTheTranslation) {
    setField("FilenameEdit1", QString::fromStdString(original));
    setField("FilenameEdit2", QString::fromStdString(translation));
    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
    waitForTranslate();
    const ui::TranslateWindow* window = form.translateWindow();
    ASSERT_TRUE(window->isVisible());
    ASSERT_NE(window->entries(), nullptr);
    EXPECT_EQ(window->entries()->originalPath(), original);
    EXPECT_EQ(window->entries()->translationPath(), translation);
    // The code page follows the existing translation, not the original, which is in Dos866.
    EXPECT_EQ(window->entries()->codePage(), CodePage::Win1251);
    EXPECT_EQ(window->entries()->translation(0), "Изход");
}

TEST_F(TranslateFromMainWindowTest, TheKeyReportOpensItsPairForTranslating) {
    setField("FilenameEdit1", QString::fromStdString(original));
    setField("FilenameEdit2", QString::fromStdString(translation));
    form.showKeyReport();
    settle();
    auto* report = form.findChild<ui::KeyReportWindow*>(QStringLiteral("KeyReport"));
    ASSERT_NE(report, nullptr);
    auto* button = report->findChild<QPushButton*>(QStringLiteral("translateReport"));
    ASSERT_NE(button, nullptr);
    button->click();
    waitForTranslate();
    ASSERT_NE(form.translateWindow()->entries(), nullptr);
    EXPECT_EQ(form.translateWindow()->entries()->translationPath(), translation);
}

TEST_F(TranslateFromMainWindowTest, WithoutASecondSourceTheNewTranslationsFileIsAskedFor) {
    setField("FilenameEdit1", QString::fromStdString(original));
    const QString chosen = pathOf("new.msg");
    // Queued before showTranslate(), which asks for the file because the second field is empty.
    // The suggested name comes from the original's: ru.msg gives ru-translation.msg.
    dialogs.saveAnswers.push_back(chosen);
    form.showTranslate();
    waitForTranslate();
    ASSERT_EQ(dialogs.saveRequests.size(), 1U);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("ru-translation.msg"));
    const ui::TranslateWindow* window = form.translateWindow();
    ASSERT_NE(window->entries(), nullptr);
    EXPECT_TRUE(window->entries()->isNew());
    EXPECT_EQ(window->entries()->translationPath(), chosen.toStdString());
    // There is no translation to take a code page from yet, so the original's is used.
    EXPECT_EQ(window->entries()->codePage(), CodePage::Dos866);
}

// The translation's window belongs to the main one: closing the program asks about its edits first.
TEST_F(TranslateFromMainWindowTest, ClosingTheMainWindowAsksAboutUnsavedTranslations) {
    setField("FilenameEdit1", QString::fromStdString(original));
    setField("FilenameEdit2", QString::fromStdString(translation));
    form.showTranslate();
    waitForTranslate();
    ui::TranslateWindow* window = form.translateWindow();
    ASSERT_NE(window->entries(), nullptr);
    window->action("nextEntry")->trigger();
    window->findChild<ui::TranslationEditor*>(QStringLiteral("translationEditor"))->setText(QStringLiteral(u"Нова игра"));
    // Leaving the entry hands its text to the session, so modified() can be checked without a
    // wait.
    window->action("previousEntry")->trigger();
    ASSERT_TRUE(window->entries()->modified());

    dialogs.saveChoices.push_back(ui::Dialogs::SaveChoice::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(window->isVisible());

    dialogs.saveChoices.push_back(ui::Dialogs::SaveChoice::Save);
    // Even with Save chosen the first close() is refused, because the save has to finish first.
    // Both windows then close by themselves, which is why the wait comes before the visibility
    // checks.
    EXPECT_FALSE(form.close());
    waitForTranslate();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ReadBytes(translation),
              InCodePage("{1}{}{Изход}\r\n{2}{}{Нова игра}\r\n", CodePage::Win1251));
}

}  // namespace
}  // namespace lexmeld::testing
