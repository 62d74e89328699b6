/*
 * Drives the file-name field with scripted dialogs in place of real ones: a test queues an answer,
 * triggers the browse action, then looks at the request the field made and the events it raised.
 * The fixture logs each event together with the field's text at that moment, so one list shows
 * both the order of events and when the text changed. Dropped files are tested by sending drag
 * events straight to the line edit.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/ui/ScriptedDialogs.h"
#include "ui/FilenameEdit.h"

namespace lexmeld::testing {
namespace {

class FilenameEditTest : public ::testing::Test {
protected:
    // The connections are made in the constructor's body, when the field and the event list both
    // exist.
    FilenameEditTest() {
        QObject::connect(&field, &ui::FilenameEdit::changed, [this] { record("change"); });
        QObject::connect(&field, &ui::FilenameEdit::entered, [this] { record("enter"); });
        QObject::connect(&field, &ui::FilenameEdit::afterDialog, [this] { record("afterDialog"); });
    }

    /// Each event with the field's text at the moment it was raised.
    void record(const char* event) {
        // Reading the text now, not at the end of the test, is what makes timing visible:
        // "afterDialog old.msg" proves the event came before the new name was put in.
        events.push_back(std::string(event) + " " + field.text().toStdString());
    }

    QString pathOf(const char* name) const { return QString::fromStdString((dir / name).string()); }

    TempDir dir;
    ScriptedDialogs dialogs;
    // Built from `dialogs`, so it has to be declared after it: members are initialised in the
    // order of declaration.
    ui::FilenameEdit field{dialogs, {QStringLiteral("MSG (*.msg)")}};
    std::vector<std::string> events;
};

TEST_F(FilenameEditTest, AfterDialogComesWhileTheFieldStillHoldsThePreviousName) {
    field.setText(QStringLiteral("old.msg"));
    // Drops whatever setText raised, leaving only the events of the click.
    events.clear();
    // The answer has to be waiting before the click, because the scripted dialog is asked during
    // it.
    dialogs.openAnswers.push_back(QStringLiteral("/somewhere/new.msg"));
    field.browseButton()->click();
    EXPECT_EQ(events, (std::vector<std::string>{"afterDialog old.msg", "change /somewhere/new.msg"}));
    // Ends the test if no request was made, before the first one is read by index.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].title, QStringLiteral("Browse"));
    EXPECT_EQ(dialogs.openRequests[0].filters, QStringList{"MSG (*.msg)"});
}

TEST_F(FilenameEditTest, CancelRaisesOnlyTheAfterDialogEvent) {
    field.setText(QStringLiteral("old.msg"));
    events.clear();
    // An empty optional plays the part of a cancelled dialog.
    dialogs.openAnswers.push_back(std::nullopt);
    field.browseButton()->click();
    EXPECT_EQ(events, std::vector<std::string>{"afterDialog old.msg"});
    EXPECT_EQ(field.text(), QStringLiteral("old.msg"));
}

TEST_F(FilenameEditTest, DialogOpensWhereTheNamedFileIsOrWhereTheLastChoiceWas) {
    WriteBytes(dir / "a.msg", "");
    const QString folder = QString::fromStdString(dir.path().string());
    // The order of the rows matters, as they share one field and its memory of the last choice.
    // The same missing folder gives "." in the second row but the chosen folder in the fourth,
    // because the third row picked a.msg in between. x.msg itself is never created: an existing
    // folder is enough for its name to be proposed.
    const struct {
        const char* what;
        QString fieldText;
        QString folder;
        QString fileName;
    } cases[] = {
        {"before any choice, with an empty field", QString(), QStringLiteral("."), QString()},
        {"before any choice, the named folder missing", pathOf("none/b.msg"), QStringLiteral("."), QString()},
        {"the named folder exists", pathOf("x.msg"), folder, QStringLiteral("x.msg")},
        {"after a choice, the named folder missing", pathOf("none/b.msg"), folder, QString()},
        {"after a choice, with an empty field", QString(), folder, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field.setText(c.fieldText);
        // The third case makes the first choice; the later ones must remember its folder.
        dialogs.openAnswers.push_back(c.fileName.isEmpty() ? std::nullopt : std::optional(pathOf("a.msg")));
        field.browse();
        ASSERT_FALSE(dialogs.openRequests.empty());
        // Both paths are normalised first, so a difference such as a trailing slash does not
        // count.
        EXPECT_EQ(QDir::cleanPath(dialogs.openRequests.back().folder), QDir::cleanPath(c.folder));
        EXPECT_EQ(dialogs.openRequests.back().fileName, c.fileName);
    }
}

TEST_F(FilenameEditTest, TheBrowseKeyOpensTheDialogAndTheTooltipNamesIt) {
    field.setText(QStringLiteral("old.msg"));
    events.clear();
    dialogs.openAnswers.push_back(std::nullopt);
    // The key goes to the inner line edit, where the focus is while someone types. It has to lead
    // to the same dialog and the same afterDialog event as the button.
    QTest::keyClick(field.lineEdit(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"afterDialog old.msg"});

    // The native spelling is the one the platform shows to its users, so the tooltip is searched
    // for that form.
    const QString key = ui::FilenameEdit::browseKey().toString(QKeySequence::NativeText);
    EXPECT_TRUE(field.shownToolTip().contains(key)) << field.shownToolTip().toStdString();
    // A tooltip set from outside must not displace the key: the given text comes first, then a
    // line break, and the key is still named after it.
    field.setToolTip(QStringLiteral("Detected: WIN1251 (0.99)"));
    EXPECT_TRUE(field.shownToolTip().startsWith(QStringLiteral("Detected: WIN1251 (0.99)\n")));
    EXPECT_TRUE(field.shownToolTip().contains(key));
}

TEST_F(FilenameEditTest, DroppingAFilePutsItsPathIntoTheField) {
    const struct {
        const char* what;
        // The first local file in the list is taken, even when a web address stands before it;
        // with no local file the field keeps its text.
        QList<QUrl> urls;
        QString expected;
    } cases[] = {
        {"a local file", {QUrl::fromLocalFile(pathOf("dropped.msg"))}, pathOf("dropped.msg")},
        {"a web address first",
         {QUrl(QStringLiteral("https://example.org/x")), QUrl::fromLocalFile(pathOf("b.msg"))},
         pathOf("b.msg")},
        {"no local file", {QUrl(QStringLiteral("https://example.org/x"))}, QStringLiteral("kept")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each row, so a refused drop shows as "kept" and not as the path left by the
        // row before.
        field.setText(QStringLiteral("kept"));
        QMimeData mime;
        mime.setUrls(c.urls);
        // The enter event goes first, as in a real drag, where the target decides there whether to
        // take the data. Both events only point to `mime`, which therefore has to outlive them.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field.lineEdit(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field.lineEdit(), &drop);
        EXPECT_EQ(field.text(), c.expected);
    }
}

}  // namespace
}  // namespace lexmeld::testing
