#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ScriptedDialogs.h"
#include "ui/EntryListView.h"
#include "ui/TranslateWindow.h"
#include "ui/TranslationEditor.h"
#include "ui/workspace/SessionEntries.h"

namespace lexmeld::testing {

/// UTF-8 text in a code page (the text holds only characters the code page has).
inline std::string InCodePage(std::string_view utf8, CodePage codePage) {
    return EncodeUtf8(codePage, utf8).bytes;
}

/// Journals, the user's own words and the window's settings go into the test's own folder, not the
/// user's: a length limit the user keeps must not add findings to a test, nor a test change it.
class JournalsInFolder {
public:
    explicit JournalsInFolder(const std::filesystem::path& folder) {
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(folder.string()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder / "data").string()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((folder / "config").string()));
    }
};

/// The Translate window with scripted dialogs, shown and active, and a fresh folder for a pair.
class TranslateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override {
        // Whatever a test left unsaved is thrown away without a question.
        dialogs.saveChoices.push_back(ui::Dialogs::SaveChoice::Discard);
        window.close();
        settle();
    }

    template <typename T>
    T* find(const char* name) const {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no widget named " << name;
        }
        return widget;
    }

    /// Lets the window finish its run, its checks and its search.
    void settle() const {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window.busy(); }, 20000)) << "the window is still busy";
        QCoreApplication::processEvents();
    }

    /// Writes the pair (UTF-8 texts, written in `codePage`) and opens it.
    void open(std::string_view original, std::string_view translation, CodePage codePage = CodePage::Dos866) {
        WriteBytes(originalPath, InCodePage(original, codePage));
        WriteBytes(translationPath, InCodePage(translation, codePage));
        openFiles();
    }

    void openFiles() {
        ASSERT_TRUE(window.openPair(QString::fromStdString(originalPath.string()),
                                    QString::fromStdString(translationPath.string())));
        settle();
        ASSERT_NE(window.entries(), nullptr) << "the pair did not open";
    }

    /// Presses a key in the widget that has the focus, as a user would.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    /// Types `text` where the focus is, a key for each character (Cyrillic ones included).
    static void type(const QString& text) {
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            if (c.unicode() < 0x80) {
                QTest::keyClick(focus, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Press, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    ui::TranslationEditor* editor() const { return find<ui::TranslationEditor>("translationEditor"); }

    /// The key of the entry shown in the editing pane; empty for none.
    std::string currentKey() const {
        return window.currentEntry() ? window.entries()->key(*window.currentEntry()) : std::string();
    }

    /// The keys of the entries the list shows, in order.
    std::vector<std::string> listedKeys() const {
        std::vector<std::string> keys;
        for (std::size_t row = 0; row < window.rows().size(); ++row) {
            keys.push_back(window.entries()->key(window.rows().entryAt(row)));
        }
        return keys;
    }

    /// Triggers the window's action, as its key or its menu item would.
    void trigger(const char* action) const {
        QAction* found = window.action(action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    TempDir dir{"lexmeld-translate-window"};
    JournalsInFolder journals{dir / "state"};
    std::filesystem::path originalPath = dir / "original.msg";
    std::filesystem::path translationPath = dir / "translation.msg";
    ScriptedDialogs dialogs;
    ui::TranslateWindow window{dialogs};
};

}  // namespace lexmeld::testing
