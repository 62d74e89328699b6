#pragma once

#include <cstddef>
#include <limits>

namespace lexmeld::ui {

/// Vertical scrolling over `lines` lines of which `page` fit in the view, through a scroll bar whose
/// values are ints: one bar step per line while the top lines fit in that range, several lines per
/// step beyond it, so that no count of lines overflows the bar.
class LineScroll {
public:
    /// The largest bar value used; half the int range, so that the bar's own sums cannot overflow.
    static constexpr int kMaxValue = std::numeric_limits<int>::max() / 2;

    LineScroll(std::size_t lines, std::size_t page);

    /// The top line when the view is scrolled to the end (0 when every line fits).
    std::size_t lastTop() const { return m_lastTop; }
    std::size_t linesPerStep() const { return m_linesPerStep; }
    /// The bar's maximum.
    int maximum() const { return m_maximum; }
    /// A bar page: `page` lines in steps, at least one step.
    int pageStep() const { return m_pageStep; }
    /// The bar value that shows `top` as the top line (a later top line counts as the last one).
    int valueOf(std::size_t top) const;
    /// The top line a bar value stands for (values outside the range are clamped).
    std::size_t topOf(int value) const;

private:
    std::size_t m_lastTop;
    std::size_t m_linesPerStep;
    int m_maximum;
    int m_pageStep;
};

}  // namespace lexmeld::ui
