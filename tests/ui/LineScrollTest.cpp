/*
 * Checks the mapping between the top line of a text and an int scroll bar value, by putting each
 * row of one table, from no lines to the largest size_t, through the same checks of range, ends
 * and rounding.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "ui/LineScroll.h"

namespace lexmeld::testing {
namespace {

using ui::LineScroll;

TEST(LineScrollTest, MapsTopLinesToBarValuesWithinTheIntRange) {
    // The braces make the product a size_t; multiplied as ints it would overflow.
    constexpr std::size_t kBeyondInt = std::size_t{3} * std::numeric_limits<int>::max() + 17;
    const struct {
        const char* what;
        std::size_t lines;
        std::size_t page;
        // Zero means that the case leaves the step unchecked.
        std::size_t linesPerStep;
    } cases[] = {
        {"no lines", 0, 7, 1},
        {"fewer lines than a page", 5, 7, 1},
        {"a few pages", 1000, 7, 1},
        {"three times as many lines as an int counts", kBeyondInt, 7, 7},
        {"the most lines there can be", std::numeric_limits<std::size_t>::max(), 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LineScroll scroll(c.lines, c.page);
        // The comparison keeps the unsigned difference from wrapping: 5 lines with a page of 7
        // give 0.
        const std::size_t lastTop = c.lines > c.page ? c.lines - c.page : 0;
        EXPECT_EQ(scroll.lastTop(), lastTop);
        if (c.linesPerStep != 0) {
            EXPECT_EQ(scroll.linesPerStep(), c.linesPerStep);
        }
        EXPECT_GE(scroll.maximum(), 0);
        EXPECT_LE(scroll.maximum(), LineScroll::kMaxValue);
        EXPECT_GE(scroll.pageStep(), 1);
        // Both ends are reachable, and values run the same way as lines.
        EXPECT_EQ(scroll.topOf(0), 0u);
        EXPECT_EQ(scroll.valueOf(0), 0);
        EXPECT_EQ(scroll.topOf(scroll.maximum()), lastTop);
        EXPECT_EQ(scroll.valueOf(lastTop), scroll.maximum());
        EXPECT_EQ(scroll.valueOf(c.lines), scroll.maximum());
        EXPECT_EQ(scroll.topOf(-5), 0u);
        EXPECT_EQ(scroll.topOf(std::numeric_limits<int>::max()), lastTop);
        const std::size_t middle = lastTop / 2;
        const int value = scroll.valueOf(middle);
        // Values round down to a step: with 1000 lines and a page of 7, middle is 993 / 2 = 496,
        // and one line per step demands exactly 496 back.
        EXPECT_LE(scroll.topOf(value), middle);
        EXPECT_LT(middle - scroll.topOf(value), scroll.linesPerStep());
        if (lastTop > 1) {
            EXPECT_LE(scroll.valueOf(middle), scroll.valueOf(middle + 1));
        }
    }
}

}  // namespace
}  // namespace lexmeld::testing
