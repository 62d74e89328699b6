/*
 * Checks which language the program installs for a locale and that the windows then show it, while
 * names of repairs and code pages, keys and source lines stay as they are. The first tests choose
 * a language themselves through a scoped InterfaceLanguage and compare the texts found under it.
 * The RussianWindowTest cases get their language as the test parameter, so their expected texts
 * hold for Russian only. They drive the fixture's window by object name and read its captions, its
 * recorded messages and the key report.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "common/CodePage.h"
#include "messages/LineBuffer.h"
#include "preprocess/CodePageTables.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/KeyReportWindow.h"
#include "ui/Translations.h"

namespace lexmeld::testing {
namespace {

// Looks the text up in the context of the main window's class. QCoreApplication::translate()
// returns the source text when no installed translator knows it, so "PreProcess" coming back means
// that no translation is active.
QString shownPreProcess() {
    return QCoreApplication::translate("lexmeld::ui::TForm1", "PreProcess");
}

TEST(TranslationsTest, RussianIsBuiltIntoTheProgram) {
    // Asks only for the list of languages, so a failure here separates an absent translation from
    // a wrong choice of language in the next test.
    EXPECT_TRUE(ui::TranslatedLanguages().contains(QStringLiteral("ru")));
}

TEST(TranslationsTest, TheFirstPreferredLanguageWithATranslationIsInstalled) {
    // The language decides and not the territory: ru_UA gets Russian, while uk_UA, with the same
    // territory, falls back to the source text. An empty installed name stands for that fallback.
    const struct {
        const char* locale;
        const char* installed;
        const char16_t* preProcess;
    } cases[] = {
        {"ru_RU", "ru", u"Обработать"}, {"ru_UA", "ru", u"Обработать"}, {"en_GB", "", u"PreProcess"},
        {"de_DE", "", u"PreProcess"},   {"uk_UA", "", u"PreProcess"},   {"C", "", u"PreProcess"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Starts each case from English, so that a translation installed by the case before cannot
        // make this one pass. It has to be constructed before InstallTranslations() runs.
        const InterfaceLanguage english(QStringLiteral("en"));
        EXPECT_EQ(ui::InstallTranslations(QLocale(QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.installed));
        EXPECT_EQ(shownPreProcess(), QString::fromUtf16(c.preProcess));
    }
    // Past the loop the scoped language objects are gone, and the text must be back to the source
    // text.
    EXPECT_EQ(shownPreProcess(), QStringLiteral("PreProcess"));
}

/// The caption and the tooltip of each byte repair and code page item of a window.
std::map<std::string, std::pair<QString, QString>> RepairAndCodePageTips(const ui::TForm1& form) {
    std::map<std::string, std::pair<QString, QString>> tips;
    // Check boxes and radio buttons both derive from QAbstractButton, so one search finds the two
    // kinds; the object names then pick out the wanted ones.
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const std::string name = button->objectName().toStdString();
        if (name == "CheckBox5" || name == "CheckBox7" || name == "CheckBox14" || name == "CheckBox8" ||
            name.starts_with("RadioGroup1Item")) {
            // Copies the strings, so the map stays usable once the form it was read from is
            // destroyed.
            tips[name] = {button->text(), button->toolTip()};
        }
    }
    return tips;
}

// The captions name the repairs and conversions, not the bytes they change; the tooltips do.
TEST(TranslationsTest, EveryRepairAndCodePageItemHasATooltipInEachLanguageAndItsCaptionStays) {
    ScriptedDialogs dialogs;
    std::map<std::string, std::pair<QString, QString>> english;
    {
        // The language comes first in the block because the windows are built under it, and it is
        // destroyed after them. The form is given a reference to the about window, which therefore
        // has to be declared before it.
        const InterfaceLanguage language(QStringLiteral("en"));
        ui::TForm2 about;
        const ui::TForm1 form(dialogs, about);
        english = RepairAndCodePageTips(form);
    }
    std::map<std::string, std::pair<QString, QString>> russian;
    {
        // A second pair of windows is built instead of switching the first, so the test covers
        // captions and tooltips as a new window gets them.
        const InterfaceLanguage language(QStringLiteral("ru"));
        ui::TForm2 about;
        const ui::TForm1 form(dialogs, about);
        russian = RepairAndCodePageTips(form);
    }
    const std::map<std::string, QString> captions = {
        {"CheckBox5", QStringLiteral("Fargus")},
        {"CheckBox7", QStringLiteral("RUS; 7Wolf")},
        {"CheckBox14", QStringLiteral(u"ёЁ = еЕ (win1251)")},
        {"CheckBox8", QStringLiteral(u"Х = Ё (win1251)")},
    };
    // Four check boxes plus one radio button per code page text, the item with index 0 included. A
    // renamed control would drop out of the map and fail here, before at() is asked for a name
    // that is absent.
    ASSERT_EQ(english.size(), 4 + kCodePageItemTexts.size());
    ASSERT_EQ(russian.size(), english.size());
    for (const auto& [name, shown] : english) {
        SCOPED_TRACE(name);
        const auto& [caption, tip] = shown;
        const auto& [russianCaption, russianTip] = russian.at(name);
        // Three kinds of item: check boxes with a fixed caption, code page items whose caption
        // comes from the table, and item 0, whose caption is translated and so is not compared
        // here.
        if (const auto fixed = captions.find(name); fixed != captions.end()) {
            EXPECT_EQ(caption, fixed->second);
            EXPECT_EQ(russianCaption, fixed->second);
        } else if (name != "RadioGroup1Item0") {
            // "RadioGroup1Item" is 15 characters long, so what follows is the item's index:
            // "RadioGroup1Item3" gives 3 and selects kCodePageItemTexts[3].
            const QString text = QString::fromUtf8(kCodePageItemTexts[std::stoul(name.substr(15))]);
            EXPECT_EQ(caption, text);
            EXPECT_EQ(russianCaption, text);
        }
        EXPECT_FALSE(tip.isEmpty());
        EXPECT_FALSE(russianTip.isEmpty());
        // A tooltip with no translation would come back as the English text, so equality is the
        // sign of a missing entry.
        EXPECT_NE(russianTip, tip) << "not translated: " << tip.toStdString();
    }
    // They say which bytes they change.
    EXPECT_TRUE(english.at("CheckBox5").second.contains(QStringLiteral("0xF0")))
        << english.at("CheckBox5").second.toStdString();
    // The Cyrillic letters beside the byte values must come through as characters, so the
    // comparison uses a UTF-16 literal.
    EXPECT_TRUE(english.at("CheckBox14").second.contains(QStringLiteral(u"0xB8 (ё) becomes 0xE5 (е)")))
        << english.at("CheckBox14").second.toStdString();
    // Both ends of the range are shifted by the same 0x30, from 0xB0 to 0xE0 and from 0xBF to
    // 0xEF.
    EXPECT_TRUE(english.at("CheckBox7")
                    .second.contains(QStringLiteral(u"bytes 0xB0–0xBF (░–┐) become 0xE0–0xEF (р–я)")))
        << english.at("CheckBox7").second.toStdString();
}

// Takes everything from the base fixture; a suite name of its own lets the parameter at the end of
// the file apply to these tests alone.
class RussianWindowTest : public Form1InLanguage {};

TEST_P(RussianWindowTest, CaptionsAreTranslatedButNamesOfRepairsAndCodePagesStayAsTheyAre) {
    // Mixes translated captions with names that have to stay the same, so a translation that
    // wrongly covers a repair name fails as surely as a missing one.
    const struct {
        const char* name;
        const char16_t* caption;
    } controls[] = {
        {"Label1", u"Первый файл"},
        {"Button1", u"Обработать"},
        {"Button3", u"Свести"},
        {"GroupBox1", u"Параметры обработки"},
        {"CheckBox5", u"Fargus"},
        {"CheckBox7", u"RUS; 7Wolf"},
        {"CheckBox14", u"ёЁ = еЕ (win1251)"},
        {"CheckBox8", u"Х = Ё (win1251)"},
        {"CheckBox6", u"Заменить"},
        {"RadioGroup1", u"Перекодировка"},
        {"RadioGroup1Item0", u"Не перекодировать"},
        {"GroupBox2", u"Параметры сведения"},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        const QWidget* widget = find<QWidget>(control.name);
        // Stops before the casts below, whose results would all be null for a missing control.
        ASSERT_NE(widget, nullptr);
        const auto* group = qobject_cast<const QGroupBox*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const auto* label = qobject_cast<const QLabel*>(widget);
        // Group boxes keep their caption in title() and buttons in text(). Whatever is neither is
        // read as a label, so a name added to the table must belong to one of these three kinds.
        const QString shown = group != nullptr    ? group->title()
                              : button != nullptr ? button->text()
                                                  : label->text();
        EXPECT_EQ(shown, QString::fromUtf16(control.caption));
    }
    // Starts at 1 because item 0, the choice to convert nothing, is translated and already stands
    // in the table above.
    for (std::size_t i = 1; i < kCodePageItemTexts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            find<QRadioButton>(QStringLiteral("RadioGroup1Item%1").arg(i).toLatin1().constData())->text(),
            QString::fromUtf8(kCodePageItemTexts[i]));
    }
    // The program's name and version are the same in both languages, while the title of the about
    // window is translated.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lexmeld 1.0"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral(u"О программе"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("Korvane Translators Utility"));
}

TEST_P(RussianWindowTest, TheWindowsOwnMessagesAreShownInRussian) {
    // The cases share one window and their order counts: the first needs the file field still
    // empty, and the second leaves Replace switched on and a file name behind, which the third
    // overwrites.
    const struct {
        const char* name;
        std::function<void()> action;
        const char16_t* text;
    } cases[] = {
        {"PreProcess with an empty field", [this] { click("Button1"); }, u"Пожалуйста, выберите файл!"},
        {"a failed pass",
         [this] {
             // Replace on with an empty from-value: the chain fails on the first byte.
             QTest::mouseClick(find<QCheckBox>("CheckBox6"), Qt::LeftButton);
             setField("FilenameEdit1", QString::fromStdString(write("a.msg", "{1}{}{a}\r\n")));
             click("Button1");
         },
         u"Возникли проблемы 8(("},
        {"a combine of two missing files",
         [this] {
             setField("FilenameEdit1", pathOf("missing.msg"));
             setField("FilenameEdit2", pathOf("missing.msg"));
             // The answer is queued before the click, so the save dialog has a file name to return
             // and the combine goes on to the sources that cannot be loaded.
             dialogs.saveAnswers.push_back(pathOf("out.msg"));
             click("Button3");
         },
         u"Что-то не так! Проверьте исходные файлы!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the case before left, so messages[0] is the first message of this action.
        dialogs.messages.clear();
        c.action();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf16(c.text));
    }
}

TEST_P(RussianWindowTest, TheKeyReportKeepsKeysAndLinesAsTheSourcesHaveThem) {
    LineBuffer first;
    first.add("{1}{}{one}");
    first.add("{2}{}{two}");
    LineBuffer second;
    second.add("{1}{}{odin}");
    // Needs no window: the buffers are formatted directly, in the language that the fixture has
    // set.
    const QString report = ui::FormatKeyReport(first, second);
    EXPECT_TRUE(report.startsWith(QStringLiteral(u"Строк сообщений первого файла, у которых есть пара: 1\n")))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains(QStringLiteral(u"Не переведено (есть только в первом файле): 1\n"
                                       u"    {2} (первый файл, строка 2): "
                                       u"в переводе нет строки с этим ключом\n")))
        << report.toStdString();
    // The source line is quoted with its braces and its English text, even inside a Russian
    // report.
    EXPECT_TRUE(report.contains(QStringLiteral("        {2}{}{two}\n"))) << report.toStdString();
}

// The findings of the checks come from the libraries; the window shows them in its language too, each
// plural form as the language has it, with the keys and lines as the sources have them.
TEST_P(RussianWindowTest, TheKeyReportShowsTheFindingsOfTheChecksInRussian) {
    // The first line has a %d that its translation lacks. The other three translations have 1, 2
    // and 5 blanks after the closing brace, one number for each of the Russian plural forms:
    // "пробел", "пробела" and "пробелов".
    write("en.msg", "{1}{}{You have %d caps.}\r\n{2}{}{Bye}\r\n{3}{}{Hi}\r\n{4}{}{Go}\r\n");
    // The translation is stored as Win1251 bytes, so the quoted line expected below appears only
    // if the window decodes the file before it reports on it.
    write("ru.msg",
          EncodeUtf8(CodePage::Win1251,
                     "{1}{}{У вас крышки.}\r\n{2}{}{Пока} \r\n{3}{}{Привет}  \r\n{4}{}{Иди}     \r\n")
              .bytes);
    setField("FilenameEdit1", pathOf("en.msg"));
    setField("FilenameEdit2", pathOf("ru.msg"));
    form.findChild<QAction*>(QStringLiteral("keyReport"))->trigger();
    // The report window is looked up only after this wait, as the action starts work whose result
    // need not be there when trigger() returns.
    settle();
    const auto* report = form.findChild<ui::KeyReportWindow*>(QStringLiteral("KeyReport"));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->isVisible());
    const QString text = report->text();
    // Fragments are compared instead of the whole report, so the order of its sections is left
    // open. The first fragment joins the heading with its count of 1 to the finding under it.
    for (const char16_t* expected : {
             u"printf: 1\n    {1} (второй файл, строка 1): нет переменной printf %d\n",
             u"    {2} (второй файл, строка 2): 1 пробел после последней \"}\"\n",
             u"    {3} (второй файл, строка 3): 2 пробела после последней \"}\"\n",
             u"    {4} (второй файл, строка 4): 5 пробелов после последней \"}\"\n",
             u"        перевод, строка 1: {1}{}{У вас крышки.}\n",
         }) {
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected)))
            << QString::fromUtf16(expected).toStdString() << "\nin:\n"
            << text.toStdString();
    }
}

// Runs the suite for "ru" alone. A second language here would be held against the same Russian
// texts and fail.
INSTANTIATE_TEST_SUITE_P(Russian, RussianWindowTest, ::testing::Values(QStringLiteral("ru")), LanguageName);

}  // namespace
}  // namespace lexmeld::testing
