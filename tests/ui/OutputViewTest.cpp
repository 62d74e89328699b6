#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "tests/ui/Form1Fixture.h"
#include "ui/KeyReportWindow.h"
#include "ui/OutputView.h"

namespace lexmeld::testing {
namespace {

/// A window that has combined a Russian file with itself, so the output holds bytes above 0x7F.
class OutputViewTest : public Form1Fixture {
protected:
    void SetUp() override {
        // "Да" in Windows-1251.
        write("ru.msg", "{1}{}{\xC4\xE0}\r\n");
        setField("FilenameEdit1", pathOf("ru.msg"));
        dialogs.saveAnswers.push_back(pathOf("out.msg"));
        click("Button3");
        view = find<ui::OutputView>("RichEdit3");
    }

    void trigger(const char* action) const {
        view->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    ui::OutputView* view = nullptr;
};

TEST_F(OutputViewTest, ShowsWindows1251UntilTheMenuAsksForAnotherCodePage) {
    const struct {
        const char* action;
        const char16_t* shown;
    } cases[] = {
        {"showAsCp866", u"#{1}{}{─р}\n{1}{}{─р}"},
        {"showAsKoi8r", u"#{1}{}{дЮ}\n{1}{}{дЮ}"},
        {"showAsWin1251", u"#{1}{}{Да}\n{1}{}{Да}"},
    };
    EXPECT_EQ(view->toPlainText(), QString::fromUtf16(cases[2].shown));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        trigger(c.action);
        EXPECT_EQ(view->toPlainText(), QString::fromUtf16(c.shown));
    }
    EXPECT_EQ(lines(form.output()), (std::vector<std::string>{"#{1}{}{\xC4\xE0}", "{1}{}{\xC4\xE0}"}));
    EXPECT_EQ(ReadBytes(dir / "out.msg"), "#{1}{}{\xC4\xE0}\r\n{1}{}{\xC4\xE0}\r\n");
}

TEST_F(OutputViewTest, IsReadOnlyButSelectableWithoutWrap) {
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("typed"));
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("typed")));
    EXPECT_EQ(lines(form.output()), (std::vector<std::string>{"#{1}{}{\xC4\xE0}", "{1}{}{\xC4\xE0}"}));
    view->selectAll();
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"#{1}{}{Да}\n{1}{}{Да}"));
}

TEST_F(OutputViewTest, KeyReportListsTheKeysAndChangesNothing) {
    // A key that looks like a placeholder must come out as written.
    write("en.msg", "{1}{}{One}\r\n{%1}{}{Two}\r\n{%1}{}{Again}\r\n");
    write("ru.msg", "{1}{}{Odin}\r\n{3}{}{Tri}\r\n");
    setField("FilenameEdit1", pathOf("en.msg"));
    setField("FilenameEdit2", pathOf("ru.msg"));
    const auto first = lines(form.firstSource());
    const auto second = lines(form.secondSource());
    const auto output = lines(form.output());

    trigger("keyReport");
    auto* report = form.findChild<ui::KeyReportWindow*>(QStringLiteral("KeyReport"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    const QString text = report->text();
    for (const char* expected : {"Untranslated (in the first source only): 1\n    {%1}",
                                 "Obsolete (in the second source only): 1\n    {3}",
                                 "first source, {%1}: lines 2, 3 (line 3 is used)"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\nin:\n"
                                                                  << text.toStdString();
    }
    EXPECT_EQ(lines(form.firstSource()), first);
    EXPECT_EQ(lines(form.secondSource()), second);
    EXPECT_EQ(lines(form.output()), output);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "out.msg", "ru.msg"}));
}

TEST_F(OutputViewTest, KeyReportGroupsTheFindingsWithTheLinesOfBothSources) {
    write("en.msg", "{1}{}{You have %d caps.}\r\n{2}{}{Bye}\r\n{3}{}{Ok}\r\n");
    // "У вас крышки." and "Пока" in Windows-1251; the second line has a blank after its last brace.
    write("ru.msg", "{1}{}{\xD3 \xE2\xE0\xF1 \xEA\xF0\xFB\xF8\xEA\xE8.}\r\n{2}{}{\xCF\xEE\xEA\xE0} \r\n");
    setField("FilenameEdit1", pathOf("en.msg"));
    setField("FilenameEdit2", pathOf("ru.msg"));

    trigger("keyReport");
    const QString text = form.findChild<ui::KeyReportWindow*>(QStringLiteral("KeyReport"))->text();
    for (const char16_t* expected : {
             u"Untranslated (in the first source only): 1\n"
             u"    {3} (first source, line 3): no line of the translation has this key\n"
             u"        {3}{}{Ok}\n",
             u"printf: 1\n"
             u"    {1} (second source, line 1): missing printf variable %d\n"
             u"        original, line 1: {1}{}{You have %d caps.}\n"
             u"        translation, line 1: {1}{}{У вас крышки.}\n",
             u"trailing: 1\n"
             u"    {2} (second source, line 2): 1 blank after the last \"}\"\n"
             u"        {2}{}{Пока} \n",
         }) {
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected))) << QString::fromUtf16(expected).toStdString()
                                                                 << "\nin:\n"
                                                                 << text.toStdString();
    }
}

}  // namespace
}  // namespace lexmeld::testing
