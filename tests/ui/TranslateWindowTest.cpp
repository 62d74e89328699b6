#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/ui/TranslateFixture.h"

namespace lexmeld::testing {
namespace {

using TranslateWindowTest = TranslateFixture;

constexpr std::string_view kOriginal =
    "# Main menu\r\n"
    "{1}{}{Новая игра}\r\n"
    "{2}{}{Загрузить игру}\r\n"
    "{3}{}{Выход}\r\n"
    "{4}{}{Настройки}\r\n"
    "{5}{}{Топливо: %d}\r\n";
constexpr std::string_view kTranslation =
    "{1}{}{Нова игра}\r\n"
    "{3}{}{Изход}\r\n"
    "{5}{}{Гориво: %d}\r\n";

// The whole day of a translator without the mouse: to the first entry that needs work, type, accept
// and land on the next untranslated one, type, accept, save.
TEST_F(TranslateWindowTest, TheKeyboardAloneTranslatesThePairAndTheSaveChangesOnlyTheirLines) {
    open(kOriginal, kTranslation);
    EXPECT_EQ(currentKey(), "1");
    EXPECT_EQ(QApplication::focusWidget(), editor());

    press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(currentKey(), "2");
    type(QStringLiteral(u"Зареди игра"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(currentKey(), "4");
    EXPECT_EQ(QApplication::focusWidget(), editor());
    type(QStringLiteral(u"Настройки"));
    press(Qt::Key_Return);
    EXPECT_EQ(currentKey(), "4") << "no other entry needs work";
    press(Qt::Key_S, Qt::ControlModifier);
    settle();

    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].detail.toStdString();
    EXPECT_EQ(ReadBytes(translationPath), InCodePage("{1}{}{Нова игра}\r\n"
                                                     "{2}{}{Зареди игра}\r\n"
                                                     "{3}{}{Изход}\r\n"
                                                     "{4}{}{Настройки}\r\n"
                                                     "{5}{}{Гориво: %d}\r\n",
                                                     CodePage::Dos866));
    EXPECT_FALSE(window.entries()->modified());
    EXPECT_FALSE(window.isWindowModified());
}

}  // namespace
}  // namespace lexmeld::testing
