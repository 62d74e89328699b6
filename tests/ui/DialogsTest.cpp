/*
 * Opens the real Qt dialogs and answers them from inside their own event loops. A modal dialog
 * blocks its caller, so each test hands withModalDialog three steps: one that opens the dialog,
 * one that checks its properties and one that closes it. The value the blocked call then returns
 * is compared with the answer given. AnswerNextBox does the same job for a message box raised on
 * top of a file dialog.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "tests/support/TempDir.h"
#include "ui/Dialogs.h"

namespace lexmeld::testing {
namespace {

/// Runs `inspect` on the modal dialog that `show` opens, then closes it with `answer`.
template <typename Dialog>
void withModalDialog(const std::function<void()>& show, const std::function<void(Dialog&)>& inspect,
                     const std::function<void(Dialog&)>& answer) {
    // Set only from within the dialog, so a call that returns without showing one fails the test
    // instead of passing with its checks never run.
    bool seen = false;
    // Has to be scheduled before show(), which does not return until the dialog is closed. The
    // zero timeout fires once the dialog's event loop runs, and by then the dialog is the active
    // modal widget. Capturing the locals by reference relies on show() blocking in that way.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // The checks go first because the answer closes the dialog.
        inspect(*dialog);
        answer(*dialog);
    });
    show();
    EXPECT_TRUE(seen);
}

TEST(DialogsTest, OpenDialogIsTitledBrowseAndStartsAtTheGivenFile) {
    TempDir dir;
    // Gives the proposed name a real file behind it, so the dialog can be accepted as it opens,
    // with nothing typed.
    WriteBytes(dir / "a.msg", "");
    ui::QtDialogs dialogs;
    std::optional<QString> chosen;
    withModalDialog<QFileDialog>(
        [&] {
            chosen = dialogs.openFile(nullptr, QStringLiteral("Browse"),
                                      QString::fromStdString(dir.path().string()), QStringLiteral("a.msg"),
                                      {QStringLiteral("MSG (*.msg)"), QStringLiteral("All files (*)")});
        },
        [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Browse"));
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog.nameFilters(), (QStringList{"MSG (*.msg)", "All files (*)"}));
            EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(dir.path().string()));
        },
        [](QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "accept"); });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QString::fromStdString((dir / "a.msg").string()));
}

TEST(DialogsTest, SaveDialogOpensInTheFolderProposesTheNameAsksBeforeReplacingAndAddsNoSuffix) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    ui::QtDialogs dialogs;
    // Starts with a value so that the empty result at the end can only come from saveFile: a
    // rejected dialog has to overwrite "untouched" with nothing.
    std::optional<QString> chosen = QStringLiteral("untouched");
    withModalDialog<QFileDialog>(
        [&] {
            chosen = dialogs.saveFile(nullptr, folder, QStringLiteral("ru.msg"),
                                      {QStringLiteral("MSG (*.msg)")}, {});
        },
        [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.directory().absolutePath(), folder);
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            // With this option off, QFileDialog itself asks before an existing file is replaced.
            EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            // A default suffix would make Qt append an extension to a name typed without one.
            EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
            EXPECT_TRUE(dialog.isSizeGripEnabled());
            EXPECT_EQ(dialog.nameFilters(), QStringList{"MSG (*.msg)"});
            // Stops here on an empty list, as constFirst() below needs at least one element.
            ASSERT_FALSE(dialog.selectedFiles().isEmpty());
            // The slash in front makes the whole file name count: a path ending in "/old_ru.msg"
            // would not match.
            EXPECT_TRUE(dialog.selectedFiles().constFirst().endsWith(QStringLiteral("/ru.msg")));
        },
        [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(chosen.has_value());
}

/// Answers the next message box with `button` and records its text.
void AnswerNextBox(QMessageBox::StandardButton button, QStringList& texts) {
    QTimer::singleShot(0, [button, &texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Recorded before the click, which closes the box.
        texts << box->text();
        box->button(button)->click();
    });
}

TEST(DialogsTest, SaveDialogAsksTheCallersQuestionAboutAnExistingFileAndStaysOpenOnNo) {
    TempDir dir;
    WriteBytes(dir / "ru.msg", "{1}{}{a}\r\n");
    WriteBytes(dir / "out.msg", "{1}{}{b}\r\n");
    const QString folder = QString::fromStdString(dir.path().string());
    const QString question = QStringLiteral("\u201Cru.msg\u201D is the second source file.");
    // Both files exist, so both rows raise a question; they differ in whose wording is expected.
    // For ru.msg the callback supplies the text, while for out.msg it returns an empty string and
    // the ordinary "already exists" question has to appear.
    const struct {
        const char* what;
        const char* file;
        QString asked;  ///< a part of the question
    } cases[] = {
        {"a file the caller asks about", "ru.msg", question},
        {"another existing file", "out.msg", QStringLiteral("already exists")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::QtDialogs dialogs;
        QStringList asked;
        std::optional<QString> chosen;
        withModalDialog<QFileDialog>(
            [&] {
                chosen = dialogs.saveFile(
                    nullptr, folder, QString::fromLatin1(c.file), {}, [&](const QString& file) {
                        // The callback gets a path, so only its last part is compared. An empty
                        // string means the caller has no question of its own about this file.
                        return QFileInfo(file).fileName() == QStringLiteral("ru.msg") ? question : QString();
                    });
            },
            [](QFileDialog&) {},
            [&](QFileDialog& dialog) {
                // Accepting an existing file raises a box and waits for it, so each reply is
                // scheduled just before its accept. No has to leave the file dialog open, which
                // the visibility check between the two rounds proves; Yes then lets the second
                // accept close it.
                AnswerNextBox(QMessageBox::No, asked);
                QMetaObject::invokeMethod(&dialog, "accept");
                EXPECT_TRUE(dialog.isVisible());
                AnswerNextBox(QMessageBox::Yes, asked);
                QMetaObject::invokeMethod(&dialog, "accept");
            });
        // One box for each accept: the question has to come again the second time, not be
        // remembered from the first.
        ASSERT_EQ(asked.size(), 2);
        for (const QString& text : asked) {
            EXPECT_TRUE(text.contains(c.asked)) << text.toStdString();
        }
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QFileInfo(*chosen).fileName(), QString::fromLatin1(c.file));
    }
}

TEST(DialogsTest, MessageBoxIsPlainCaptionedLexmeldWithTheReasonShownUnderTheText) {
    ui::QtDialogs dialogs;
    withModalDialog<QMessageBox>(
        [&] {
            dialogs.message(nullptr, QStringLiteral("Some problems 8(("), QStringLiteral("cannot read x"));
        },
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Lexmeld"));
            EXPECT_EQ(box.text(), QStringLiteral("Some problems 8(("));
            EXPECT_EQ(box.informativeText(), QStringLiteral("cannot read x"));
            // Detailed text would add a button that unfolds it; the reason belongs in the
            // informative text, where it is visible at once.
            EXPECT_TRUE(box.detailedText().isEmpty());
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        },
        [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
}

TEST(DialogsTest, QuestionOffersYesAndNoWithNoAsTheDefault) {
    const struct {
        const char* what;
        // The Enter and Escape rows send no key events. They click the buttons Qt ties to those
        // keys, defaultButton() and escapeButton(), so they check which button holds each role.
        std::function<void(QMessageBox&)> answer;
        bool yes;
    } cases[] = {
        {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, false},
        {"Enter", [](QMessageBox& box) { box.defaultButton()->click(); }, false},
        {"Escape", [](QMessageBox& box) { box.escapeButton()->click(); }, false},
    };
    ui::QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, so a call that never assigns it fails in
        // every row.
        bool answer = !c.yes;
        withModalDialog<QMessageBox>(
            [&] {
                answer = dialogs.question(nullptr, QStringLiteral("Convert?"), QStringLiteral("It reads"));
            },
            [](QMessageBox& box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Lexmeld"));
                EXPECT_EQ(box.text(), QStringLiteral("Convert?"));
                EXPECT_EQ(box.informativeText(), QStringLiteral("It reads"));
                EXPECT_EQ(box.icon(), QMessageBox::Question);
                EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
                // defaultButton() returns a QPushButton and button() a QAbstractButton; the cast
                // brings both pointers to one type for the comparison.
                EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::No));
            },
            c.answer);
        EXPECT_EQ(answer, c.yes);
    }
}

// Closing the Translate window with unsaved edits: Enter saves, Escape keeps the window open.
TEST(DialogsTest, AskingToSaveOffersSaveDiscardAndCancelWithSaveAsTheDefault) {
    using Choice = ui::Dialogs::SaveChoice;
    const struct {
        const char* what;
        // As with the yes-or-no question, Enter and Escape are represented by the default and
        // escape buttons. Escape has to give Cancel and not Discard, or a stray key press would
        // lose the edits.
        std::function<void(QMessageBox&)> answer;
        Choice choice;
    } cases[] = {
        {"Save", [](QMessageBox& box) { box.button(QMessageBox::Save)->click(); }, Choice::Save},
        {"Discard", [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); }, Choice::Discard},
        {"Cancel", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }, Choice::Cancel},
        {"Enter", [](QMessageBox& box) { box.defaultButton()->click(); }, Choice::Save},
        {"Escape", [](QMessageBox& box) { box.escapeButton()->click(); }, Choice::Cancel},
    };
    ui::QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a wrong answer for the row: Save where Cancel is expected, and Cancel where
        // Save or Discard is.
        Choice choice = c.choice == Choice::Cancel ? Choice::Save : Choice::Cancel;
        withModalDialog<QMessageBox>(
            [&] { choice = dialogs.askToSave(nullptr, QStringLiteral("Save?"), QStringLiteral("3 edits")); },
            [](QMessageBox& box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Lexmeld"));
                EXPECT_EQ(box.text(), QStringLiteral("Save?"));
                EXPECT_EQ(box.informativeText(), QStringLiteral("3 edits"));
            },
            c.answer);
        EXPECT_EQ(choice, c.choice);
    }
}

}  // namespace
}  // namespace lexmeld::testing
