/*
 * Converts between top lines and bar values by a fixed number of lines per step, worked out at
 * construction.
 */
#include "ui/LineScroll.h"

#include <algorithm>

namespace lexmeld::ui {

namespace {

constexpr auto kMaxSteps = static_cast<std::size_t>(LineScroll::kMaxValue);

}  // namespace

// The maximum is rounded up, so that a remainder gets a step: 1073741825 top lines at 2 per step
// give 536870913.
LineScroll::LineScroll(std::size_t lines, std::size_t page)
    : m_lastTop(lines > page ? lines - page : 0),
      m_linesPerStep(m_lastTop <= kMaxSteps ? 1 : m_lastTop / kMaxSteps + 1),
      m_maximum(static_cast<int>(m_lastTop / m_linesPerStep + (m_lastTop % m_linesPerStep != 0 ? 1 : 0))),
      m_pageStep(static_cast<int>(std::clamp<std::size_t>(page / m_linesPerStep, 1, kMaxSteps))) {}

int LineScroll::valueOf(std::size_t top) const {
    // Plain division could stop one step short of the maximum when the last top is no multiple of
    // a step.
    if (top >= m_lastTop) {
        return m_maximum;
    }
    return static_cast<int>(top / m_linesPerStep);
}

std::size_t LineScroll::topOf(int value) const {
    if (value <= 0) {
        return 0;
    }
    if (value >= m_maximum) {
        return m_lastTop;
    }
    return static_cast<std::size_t>(value) * m_linesPerStep;
}

}  // namespace lexmeld::ui
