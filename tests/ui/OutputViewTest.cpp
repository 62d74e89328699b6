/*
 * Exercises the output view in two settings: inside a main window that has combined real files,
 * and alone over a line buffer that the test fills. The first group triggers the view's menu
 * actions and compares the shown text, the clipboard and the key report with the sources, the
 * output and the files on disk. The second sends mouse and key events to the view itself and
 * checks selection, cursor and scrolling. A menu action may start a run, so results are read after
 * it has settled; a refilled buffer is followed by a refresh before the view is read.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/CodePage.h"

#include "tests/support/RussianText.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/KeyReportWindow.h"
#include "ui/OutputView.h"

namespace lexmeld::testing {
namespace {

/// A window that has combined a Russian file with itself, so the output holds bytes above 0x7F.
class OutputViewTest : public Form1Fixture {
protected:
    // Leaves the form with two output lines, the original behind a "#" and the translation below
    // it, which the tests of this group take as their starting point.
    void SetUp() override {
        // "Да" in Windows-1251.
        write("ru.msg", "{1}{}{\xC4\xE0}\r\n");
        setField("FilenameEdit1", pathOf("ru.msg"));
        // The answer has to be queued before the click, because a save dialog that finds no
        // scripted answer fails the test.
        dialogs.saveAnswers.push_back(pathOf("out.msg"));
        click("Button3");
        view = find<ui::OutputView>("RichEdit3");
    }

    /// Triggers an action of the view's menu and waits for what it starts (the key report is a run).
    void trigger(const char* action) const {
        // The action is found by its object name. An unknown name gives null here, so callers must
        // pass one that the view really has.
        view->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        settle();
    }

    // Set at the end of SetUp and found inside the form, so the test does not delete it.
    ui::OutputView* view = nullptr;
};

// The same two bytes read differently in each code page: C4 E0 is "─р" in CP866, "дЮ" in KOI8-R
// and "Да" in Windows-1251. Windows-1251 stands last in the table so that the loop also shows the
// way back to the initial state, which is checked first through cases[2].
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
    // A code page only changes how the text is shown. The buffer and the saved file must still
    // hold the original bytes; the file ends its lines with CR LF, which the buffer's lines do not
    // include.
    EXPECT_EQ(lines(form.output()), (std::vector<std::string>{"#{1}{}{\xC4\xE0}", "{1}{}{\xC4\xE0}"}));
    EXPECT_EQ(ReadBytes(dir / "out.msg"), "#{1}{}{\xC4\xE0}\r\n{1}{}{\xC4\xE0}\r\n");
}

// Typing must leave both the shown text and the buffer behind it alone, so both are checked; a
// view that merely failed to repaint would be caught by neither check alone.
TEST_F(OutputViewTest, IsReadOnlyButSelectableWithoutWrap) {
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("typed"));
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("typed")));
    EXPECT_EQ(lines(form.output()), (std::vector<std::string>{"#{1}{}{\xC4\xE0}", "{1}{}{\xC4\xE0}"}));
    view->selectAll();
    view->copy();
    // Copied lines are joined by a single line feed, with none after the last line.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"#{1}{}{Да}\n{1}{}{Да}"));
}

// Of the keys 1, %1, %1 in the first source and 1, 3 in the second, %1 is untranslated and 3 is
// obsolete. The repeated key counts once as untranslated, and is also listed with both its lines,
// of which the later one is used.
TEST_F(OutputViewTest, KeyReportListsTheKeysAndChangesNothing) {
    // A key that looks like a placeholder must come out as written.
    write("en.msg", "{1}{}{One}\r\n{%1}{}{Two}\r\n{%1}{}{Again}\r\n");
    write("ru.msg", "{1}{}{Odin}\r\n{3}{}{Tri}\r\n");
    setField("FilenameEdit1", pathOf("en.msg"));
    setField("FilenameEdit2", pathOf("ru.msg"));
    // The copies are taken after the fields are set and before the report is made, so a difference
    // found at the end can only come from the report.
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
    // The report writes no file of its own; out.msg is left from the run in SetUp.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "out.msg", "ru.msg"}));
}

// Each group gets exactly one finding: key 3 has no translation, key 1 loses its %d, and key 2 has
// a blank after the closing brace. The expected pieces include the heading with its count, the
// indentation and the line breaks, so a second finding in a group would fail the test too.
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
        // The pieces are searched for one by one, which leaves the order of the groups open.
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected))) << QString::fromUtf16(expected).toStdString()
                                                                 << "\nin:\n"
                                                                 << text.toStdString();
    }
}

TEST_F(OutputViewTest, KeyReportReadsEachSourceInItsOwnCodePage) {
    write("first.msg",
          RussianMessages(CodePage::Dos866) + EncodeUtf8(CodePage::Dos866, "{206}{}{Река}\r\n").bytes);
    write("second.msg",
          RussianMessages(CodePage::Win1251) + EncodeUtf8(CodePage::Win1251, "{205}{}{Край}\r\n").bytes);
    setField("FilenameEdit1", pathOf("first.msg"));
    setField("FilenameEdit2", pathOf("second.msg"));

    trigger("keyReport");
    const QString text = form.findChild<ui::KeyReportWindow*>(QStringLiteral("KeyReport"))->text();
    for (const char16_t* expected : {
             u"    {206} (first source, line 7): no line of the translation has this key\n"
             u"        {206}{}{Река}\n",
             u"    {205} (second source, line 7): no line of the original has this key\n"
             u"        {205}{}{Край}\n",
         }) {
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected)))
            << QString::fromUtf16(expected).toStdString() << "\nin:\n"
            << text.toStdString();
    }
}

// On two large sources the report used to freeze the window while it was made: it is a run now, with
// the controls disabled and the progress bar moving, like the others.
TEST_F(OutputViewTest, TheKeyReportIsMadeOffTheWindowsThreadAndShowsWhenDone) {
    write("en.msg", "{1}{}{One}\r\n{2}{}{Two}\r\n{2}{}{Again}\r\n");
    write("ru.msg", "{1}{}{Odin}\r\n{3}{}{Tri}\r\n");
    setField("FilenameEdit1", pathOf("en.msg"));
    setField("FilenameEdit2", pathOf("ru.msg"));
    // The spy must be connected before the action starts, or the first positions would be lost.
    QSignalSpy positions(find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);

    // The action is triggered directly, not through the fixture's helper, because the helper waits
    // for the run to end and the busy state could no longer be seen.
    view->findChild<QAction*>(QStringLiteral("keyReport"))->trigger();
    EXPECT_TRUE(form.busy());
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(find<QPushButton>("Button3")->isEnabled());
    settle();

    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(find<QPushButton>("Button3")->isEnabled());
    auto* report = form.findChild<ui::KeyReportWindow*>(QStringLiteral("KeyReport"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    // The window must show the same text as a report formatted directly from the same two buffers.
    EXPECT_EQ(report->text(), ui::FormatKeyReport(form.firstSource(), form.secondSource()));
    // constLast() needs a non-empty list, hence the fatal check before it. The bar has to reach
    // 100 at some point and be back at 0 when the run is over.
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_EQ(positions.constLast().at(0).toInt(), 0);
    EXPECT_TRUE(std::any_of(positions.cbegin(), positions.cend(),
                            [](const QList<QVariant>& args) { return args.at(0).toInt() == 100; }));
    EXPECT_TRUE(dialogs.messages.empty());
}

// The first pair ends in a full stop in the original only, which must not bring up endpunc. The
// second opens a bracket before "Y" in the translation and never closes it, which brackets must
// report.
TEST_F(OutputViewTest, KeyReportRunsTheChecksCheckRunsByDefault) {
    write("en.msg", "{1}{}{Done.}\r\n{2}{}{Press (Y) to go on}\r\n");
    write("ru.msg",
          EncodeUtf8(CodePage::Win1251, "{1}{}{Готово}\r\n{2}{}{Нажмите (Y, чтобы продолжить}\r\n").bytes);
    setField("FilenameEdit1", pathOf("en.msg"));
    setField("FilenameEdit2", pathOf("ru.msg"));

    trigger("keyReport");
    const QString text = form.findChild<ui::KeyReportWindow*>(QStringLiteral("KeyReport"))->text();

    EXPECT_TRUE(text.contains(
        QStringLiteral("brackets: 1\n    {2} (second source, line 2): unbalanced: \"(\" left open\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("endpunc"))) << text.toStdString();
}

// The second copy has no new "select all" before it: the selection must survive the change of code
// page, and the clipboard gets the text as decoded at the time of copying.
TEST_F(OutputViewTest, CopyFromTheMenuGivesTheTextAsShownWithLineBreaks) {
    trigger("selectAll");
    trigger("copy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"#{1}{}{Да}\n{1}{}{Да}"));
    trigger("showAsKoi8r");
    trigger("copy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"#{1}{}{дЮ}\n{1}{}{дЮ}"));
}

// SetUp left the view in Windows-1251, so a view that kept its earlier code page would fail here.
TEST_F(OutputViewTest, StartsInTheCodePageDetectedForTheOutput) {
    write("dos.msg", EncodeUtf8(CodePage::Dos866, "{1}{}{Привет, мир! Это проверка кодировки.}\r\n").bytes);
    setField("FilenameEdit1", pathOf("dos.msg"));
    setField("FilenameEdit2", pathOf("dos.msg"));
    // The run in SetUp used up its own answer, so this second run needs another.
    dialogs.saveAnswers.push_back(pathOf("out.msg"));
    click("Button3");
    // The decoder and the check marks of the menu are looked at separately, since either could lag
    // behind the other.
    EXPECT_EQ(view->decoder().codePage(), CodePage::Dos866);
    EXPECT_TRUE(view->findChild<QAction*>(QStringLiteral("showAsCp866"))->isChecked());
    EXPECT_FALSE(view->findChild<QAction*>(QStringLiteral("showAsWin1251"))->isChecked());
    EXPECT_EQ(view->toPlainText(), QStringLiteral(u"#{1}{}{Привет, мир! Это проверка кодировки.}\n"
                                                  u"{1}{}{Привет, мир! Это проверка кодировки.}"));
}

/// A view of a buffer the test fills, at the output view's size.
class OutputViewLinesTest : public ::testing::Test {
protected:
    // Rows are hit by pixel position, so the size is fixed and the window must be exposed first. A
    // fatal failure here keeps the test body from running.
    void SetUp() override {
        view.resize(385, 105);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Refills the same buffer the view was built on, so the view has to be told by refresh() that
    // its lines have changed.
    void show(const std::vector<std::string>& lines) {
        buffer.clear();
        for (const std::string& line : lines) {
            buffer.add(line);
        }
        view.refresh();
    }

    /// The middle of a row of the view, `x` pixels from its left.
    QPoint rowPoint(int row, int x) const {
        // With a line spacing of 16, row 2 gives 4 + 32 + 8 = 44. The result is in viewport
        // coordinates and does not allow for scrolling, so row 0 is the topmost one shown.
        const int height = QFontMetrics(view.font()).lineSpacing();
        return {x, 4 + row * height + height / 2};
    }

    // Must stay declared before the view, which is constructed from it and has to be destroyed
    // first.
    LineBuffer buffer;
    ui::OutputView view{buffer};
};

// The drag runs from the start of row 0 to the right edge of row 1, where a point beyond the text
// counts as the end of the line. The shift click keeps the starting point and moves the other end
// to the start of "third", which adds only the line break. A plain click then drops the selection.
TEST_F(OutputViewLinesTest, TheMouseSelectsByClickDragAndShiftClick) {
    show({"first line", "second line", "third"});
    QWidget* area = view.viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, rowPoint(0, 1));
    QTest::mouseMove(area, rowPoint(1, area->width() - 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, rowPoint(1, area->width() - 2));
    EXPECT_EQ(view.selectedText(), QStringLiteral("first line\nsecond line"));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, rowPoint(2, 1));
    EXPECT_EQ(view.selectedText(), QStringLiteral("first line\nsecond line\n"));
    QTest::mouseClick(area, Qt::LeftButton, {}, rowPoint(2, 1));
    EXPECT_FALSE(view.hasSelection());
}

// A line break counts as one character for the cursor. Down and End put it behind "second line",
// and two shifted steps right select the break and the "t"; from the start of that line, two
// shifted steps left select the break and the "e" before it.
TEST_F(OutputViewLinesTest, KeysMoveTheCursorAndSelectWithShift) {
    const struct {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char* selected;
    } cases[] = {
        {"shift and right arrow",
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
         "fi"},
        {"an arrow without shift moves the start",
         {{Qt::Key_Right, {}}, {Qt::Key_Right, Qt::ShiftModifier}},
         "i"},
        {"shift and down arrow", {{Qt::Key_Down, Qt::ShiftModifier}}, "first line\n"},
        {"shift and end", {{Qt::Key_End, Qt::ShiftModifier}}, "first line"},
        {"on over a line break into the last line",
         {{Qt::Key_Down, {}},
          {Qt::Key_End, {}},
          {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Right, Qt::ShiftModifier}},
         "\nt"},
        {"back over a line break",
         {{Qt::Key_Down, {}}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}},
         "e\n"},
        {"shift, control and end",
         {{Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier}},
         "first line\nsecond line\nthird"},
        {"control and A", {{Qt::Key_A, Qt::ControlModifier}}, "first line\nsecond line\nthird"},
    };
    show({"first line", "second line", "third"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case counts from the first character with nothing selected, so this relies on
        // refresh() putting the cursor back and clearing the selection.
        view.refresh();
        for (const auto& [key, modifiers] : c.keys) {
            QTest::keyClick(&view, key, modifiers);
        }
        EXPECT_EQ(view.selectedText(), QString::fromLatin1(c.selected));
    }
    // Copies what the last case left selected, so the case that selects everything has to stay
    // last in the table.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first line\nsecond line\nthird"));
}

TEST_F(OutputViewLinesTest, TheMenuOffersCopyForASelectionAndSelectAllForText) {
    // Whether copy and select all are enabled in the menu, read while it is open.
    const auto offered = [this] {
        // Starting from true, a menu that never opens fails the check of the empty view.
        std::pair<bool, bool> enabled{true, true};
        // The open menu holds up sendEvent() until it is closed, so the reading is queued
        // beforehand and runs while the menu is up. Without the close() the test would not go on.
        QTimer::singleShot(0, [this, &enabled] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                enabled = {view.findChild<QAction*>(QStringLiteral("copy"))->isEnabled(),
                           view.findChild<QAction*>(QStringLiteral("selectAll"))->isEnabled()};
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(view.viewport(), &event);
        return enabled;
    };
    show({});
    EXPECT_EQ(offered(), std::make_pair(false, false)) << "an empty view";
    show({"first line"});
    EXPECT_EQ(offered(), std::make_pair(false, true)) << "text without a selection";
    view.selectAll();
    EXPECT_EQ(offered(), std::make_pair(true, true)) << "a selection";
}

// Lines are numbered from 0, so the last of the 1000 is 999.
TEST_F(OutputViewLinesTest, PageKeysAndTheEndKeepTheCursorInSight) {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    show(lines);
    QTest::keyClick(&view, Qt::Key_PageDown);
    const std::size_t page = view.topLine();
    EXPECT_GT(page, 2u);
    EXPECT_EQ(view.cursorPosition().line, page);
    QTest::keyClick(&view, Qt::Key_PageDown, Qt::ShiftModifier);
    // The selection starts where the first page down left the cursor, and its final line break
    // shows that the cursor stopped at the start of a line.
    EXPECT_TRUE(view.selectedText().startsWith(QStringLiteral("line %1\n").arg(page)));
    EXPECT_TRUE(view.selectedText().endsWith(QStringLiteral("\n")));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.cursorPosition().line, 999u);
    EXPECT_LE(view.topLine(), 999u);
    EXPECT_GT(view.topLine() + page, 999u);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.topLine(), 0u);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(OutputViewLinesTest, ALongLineStaysOneLineAndScrollsSideways) {
    const std::string longLine = "{1}{}{" + std::string(3000, 'w') + "}";
    show({"short", longLine});
    QScrollBar* sideways = view.horizontalScrollBar();
    const int lineWidth = QFontMetrics(view.font()).horizontalAdvance(QString::fromStdString(longLine));
    // The furthest scroll position plus the visible width must cover the whole line, or its end
    // could not be reached.
    EXPECT_GE(sideways->maximum() + view.viewport()->width(), lineWidth);
    EXPECT_EQ(view.toPlainText(), QString::fromStdString("short\n" + longLine));
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_GT(sideways->value(), lineWidth - 2 * view.viewport()->width());
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(sideways->value(), 0);
}

// A run may change the buffer on another thread; until it is over the view must not read it.
TEST_F(OutputViewLinesTest, ABusyViewShowsWhatItShowedAndDoesNotReadTheBuffer) {
    show({"before the run"});
    // Taken before the view is busy, as the picture it has to keep.
    const QImage before = view.viewport()->grab().toImage();
    view.setBusy(true);
    buffer.clear();
    buffer.add("after the run, a rather longer line");
    // Grabbing makes the view paint again, so an equal picture shows that painting did not turn to
    // the changed buffer.
    EXPECT_EQ(view.viewport()->grab().toImage(), before);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(0, 1));
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    // Mouse and keys are ignored as well while the view is busy, since moving the cursor would
    // need the lines of the buffer.
    EXPECT_EQ(view.cursorPosition().column, 0u);
    EXPECT_FALSE(view.hasSelection());
    view.setBusy(false);
    // The buffer may be read again only now, after the busy state has ended; the new text then has
    // to change the picture.
    view.refresh();
    EXPECT_NE(view.viewport()->grab().toImage(), before);
}

}  // namespace
}  // namespace lexmeld::testing
