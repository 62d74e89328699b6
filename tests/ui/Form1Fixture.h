#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "messages/LineBuffer.h"
#include "tests/support/BufferLines.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ScriptedDialogs.h"
#include "ui/FilenameEdit.h"
#include "ui/Translations.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace lexmeld::testing {

/// The main window with scripted dialogs, and a fresh folder for its files.
class Form1Fixture : public ::testing::Test {
protected:
    template <typename T>
    T* find(const char* name) const {
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no control named " << name;
        }
        return widget;
    }

    QLineEdit* fieldEdit(const char* name) const { return find<ui::FilenameEdit>(name)->lineEdit(); }

    /// Lets the window finish its run and the loads of its slots.
    void settle() const {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form.busy(); }, 20000)) << "the window is still busy";
    }

    /// Puts `text` into a file-name field as typing the whole name at once would, and waits for the
    /// slot's load.
    void setField(const char* name, const QString& text) const {
        fieldEdit(name)->setText(text);
        settle();
    }

    /// Clicks a button and waits for what it starts.
    void click(const char* button) const {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        settle();
    }

    QString pathOf(const std::string& name) const { return QString::fromStdString((dir / name).string()); }

    std::string write(const std::string& name, std::string_view bytes) const {
        WriteBytes(dir / name, bytes);
        return (dir / name).string();
    }

    static Lines lines(const LineBuffer& buffer) { return LinesOf(buffer); }

    TempDir dir;
    ScriptedDialogs dialogs;
    ui::TForm2 about;
    ui::TForm1 form{dialogs, about};
};

/// The languages the windows ship in: English, the language of their texts, and every translation.
inline std::vector<QString> ShippedLanguages() {
    std::vector<QString> languages{QStringLiteral("en")};
    for (const QString& language : ui::TranslatedLanguages()) {
        languages.push_back(language);
    }
    return languages;
}

/// The windows' texts in `language` ("en", "ru") while it lives, in English again afterwards.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(const QString& language) { ui::InstallTranslations(QLocale(language)); }
    ~InterfaceLanguage() { ui::InstallTranslations(QLocale(QLocale::English)); }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
};

/// The test's language, installed before the window of Form1InLanguage is made.
class LanguageOfTest : public InterfaceLanguage {
public:
    LanguageOfTest() : InterfaceLanguage(::testing::WithParamInterface<QString>::GetParam()) {}
};

/// Form1Fixture with the windows' texts in the language the test is given.
class Form1InLanguage : private LanguageOfTest,
                        public Form1Fixture,
                        public ::testing::WithParamInterface<QString> {};

/// Names a test of a language after the language's code.
inline std::string LanguageName(const ::testing::TestParamInfo<QString>& info) {
    return info.param.toStdString();
}

}  // namespace lexmeld::testing
