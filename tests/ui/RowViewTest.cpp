/*
 * Checks a view that holds a row count and a function making the text of a row, instead of the
 * texts themselves. The fixture supplies such a function and records each request, so a test can
 * repaint and see which rows were needed. The other tests select by mouse and keys, where whole
 * rows are the unit, and replace the rows of a view already scrolled and selected.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "ui/RowView.h"

namespace lexmeld::testing {
namespace {

/// A view at the key report's size whose rows say their number, counting which rows were asked for.
class RowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(540, 360);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The set keeps the distinct rows and the counter the total requests, so a row asked for twice
    // makes the two differ.
    void show(std::uint64_t count) {
        view.setRows(count, [this](std::uint64_t row) {
            asked.insert(row);
            ++calls;
            return QStringLiteral("row %1").arg(row);
        });
    }

    /// Paints the view now, as the screen would.
    void paint() {
        // Clearing first limits the record to one paint. repaint() paints at once, whereas
        // update() would wait for the event loop.
        asked.clear();
        calls = 0;
        view.viewport()->repaint();
    }

    /// The middle of a row of the view.
    QPoint rowPoint(int row) const {
        const int height = QFontMetrics(view.font()).lineSpacing();
        return {20, 4 + row * height + height / 2};
    }

    std::uint64_t rowsInSight() const {
        // The extra one is for a row cut off at the bottom: a height of 350 with a spacing of 16
        // gives 21 + 1 = 22.
        return static_cast<std::uint64_t>(view.viewport()->height() /
                                          QFontMetrics(view.font()).lineSpacing()) +
               1;
    }

    ui::RowView view;
    std::set<std::uint64_t> asked;
    std::size_t calls = 0;
};

// A report of two large sources has millions of rows: none may be made before it is seen.
TEST_F(RowViewTest, MakesTheTextOfTheRowsInSightOnly) {
    constexpr std::uint64_t kRows = 50'000'000;
    show(kRows);
    // Setting the rows must not ask for a text yet; that is left to painting.
    EXPECT_EQ(calls, 0u);
    paint();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(*asked.begin(), 0u);
    EXPECT_LE(asked.size(), rowsInSight());
    EXPECT_EQ(calls, asked.size());

    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    paint();
    ASSERT_FALSE(asked.empty());
    // Rows count from 0, so the bottom of the bar must bring row 49,999,999 into sight.
    EXPECT_EQ(*asked.rbegin(), kRows - 1);
    EXPECT_LE(asked.size(), rowsInSight());
}

// The shift click extends from the row clicked before, so rows 2 to 4 are taken with both ends
// included.
TEST_F(RowViewTest, ClickAndShiftClickSelectWholeRowsWhichCopyAsLines) {
    show(10);
    EXPECT_FALSE(view.hasSelection());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(4));
    view.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("row 2\nrow 3\nrow 4"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(view.selectedText(), QStringLiteral("row 1"));
}

TEST_F(RowViewTest, KeysMoveAndExtendTheSelectionAndSelectAll) {
    show(100);
    view.setFocus();
    const struct {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QString selected;
    } cases[] = {
        {"down twice", {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, QStringLiteral("row 2")},
        {"down and shift down",
         {{Qt::Key_Down, {}}, {Qt::Key_Down, Qt::ShiftModifier}},
         QStringLiteral("row 1\nrow 2")},
        {"to the end and up with shift",
         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Up, Qt::ShiftModifier}},
         QStringLiteral("row 98\nrow 99")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        // Row 0 has no row above it, so this key stays there and each case starts with row 0 as
        // the current one.
        QTest::keyClick(&view, Qt::Key_Up);
        for (const auto& [key, modifiers] : c.keys) {
            QTest::keyClick(&view, key, modifiers);
        }
        EXPECT_EQ(view.selectedText(), c.selected);
    }
    // The last case ended at rows 98 and 99, so the view must have scrolled along.
    EXPECT_GT(view.topRow(), 0u);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QString all = QApplication::clipboard()->text();
    EXPECT_TRUE(all.startsWith(QStringLiteral("row 0\nrow 1\n")));
    EXPECT_TRUE(all.endsWith(QStringLiteral("\nrow 99")));
}

TEST_F(RowViewTest, NewRowsShowFromTheTopWithNothingSelected) {
    show(1000);
    view.selectAll();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    show(3);
    EXPECT_EQ(view.topRow(), 0u);
    EXPECT_FALSE(view.hasSelection());
    paint();
    // All three rows fit in the view, and no row of the earlier thousand may be asked for.
    EXPECT_EQ(asked, (std::set<std::uint64_t>{0, 1, 2}));
}

}  // namespace
}  // namespace lexmeld::testing
