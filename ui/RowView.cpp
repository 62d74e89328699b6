/*
 * Draws and selects rows whose text comes from a callback, asked at each paint or copy and not
 * stored. The state is a count, a top row and an anchor and cursor pair that bounds the selection.
 * Mouse and navigation keys go through moveCursor(), which scrolls with setTop() when the cursor
 * leaves the full rows in sight; dragging a bar comes in through scrollContentsBy() instead. m_top
 * holds the exact row and the vertical bar follows it, so m_settingBars marks changes made from
 * here that must not be read back.
 */
#include "ui/RowView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <utility>

namespace lexmeld::ui {

namespace {

constexpr int kMargin = 4;

// The tab puts the key name in the menu's shortcut column. It is text only: the action gets no
// shortcut, and keyPressEvent() handles the keys.
QString withShortcut(const QString& text, QKeySequence::StandardKey key) {
    return text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

// The first callback returns an empty string so that m_text can be called before setRows();
// calling an empty std::function would throw.
RowView::RowView(QWidget* parent)
    : QAbstractScrollArea(parent), m_text([](std::uint64_t) { return QString(); }) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    m_copy = new QAction(withShortcut(tr("&Copy"), QKeySequence::Copy), this);
    m_copy->setObjectName(QStringLiteral("copy"));
    connect(m_copy, &QAction::triggered, this, &RowView::copy);
    m_selectAll = new QAction(withShortcut(tr("Select All"), QKeySequence::SelectAll), this);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    connect(m_selectAll, &QAction::triggered, this, &RowView::selectAll);
    updateScrollBars();
}

// `text` must be callable and is kept for later paints and copies, so what it captures has to live
// as long as these rows are shown.
void RowView::setRows(std::uint64_t count, RowText text) {
    m_count = count;
    m_text = std::move(text);
    m_top = 0;
    m_anchor = m_cursor = 0;
    m_selected = false;
    m_widest = 0;
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

int RowView::rowHeight() const {
    // At least 1, because fullRows() and rowAt() divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

std::uint64_t RowView::fullRows() const {
    // Counts rows that fit whole: a viewport 100 pixels high with rows of 16 gives (100 - 4) / 16
    // = 6. The minimum of 1 keeps paging moving in a very low viewport.
    return static_cast<std::uint64_t>(std::max(1, (viewport()->height() - kMargin) / rowHeight()));
}

void RowView::updateScrollBars() {
    m_settingBars = true;
    m_scroll = LineScroll(m_count, fullRows());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, m_scroll.maximum());
    vertical->setPageStep(m_scroll.pageStep());
    vertical->setSingleStep(1);
    // A smaller count or a taller viewport can leave the old top too far down, so it is clamped
    // before the bar takes its value.
    m_top = std::min(m_top, static_cast<std::uint64_t>(m_scroll.lastTop()));
    vertical->setValue(m_scroll.valueOf(m_top));
    QScrollBar* horizontal = horizontalScrollBar();
    // For a widest row of 500 pixels in a viewport of 300 the maximum is 208; scrolled there, the
    // text ends at 296 and keeps its margin of 4.
    horizontal->setRange(0, std::max(0, m_widest + 2 * kMargin - viewport()->width()));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    m_settingBars = false;
}

void RowView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Changing a bar's range or value calls back into this method. Taking the top row from the bar
    // then could round m_top to a bar step.
    if (m_settingBars) {
        return;
    }
    // A bar step may stand for several rows; a top row the keys set within the step stays.
    if (m_scroll.valueOf(m_top) != verticalScrollBar()->value()) {
        m_top = m_scroll.topOf(verticalScrollBar()->value());
    }
    viewport()->update();
}

void RowView::setTop(std::uint64_t top) {
    m_top = std::min(top, static_cast<std::uint64_t>(m_scroll.lastTop()));
    // With the flag set scrollContentsBy() returns early, so the repaint is requested below.
    m_settingBars = true;
    verticalScrollBar()->setValue(m_scroll.valueOf(m_top));
    m_settingBars = false;
    viewport()->update();
}

void RowView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void RowView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int height = rowHeight();
    const int ascent = fontMetrics().ascent();
    const int left = kMargin - horizontalScrollBar()->value();
    const int widestBefore = m_widest;
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    // Stops at the lower edge of the viewport, so the cost follows the height and not the count;
    // the last row drawn may be cut off.
    for (std::uint64_t row = m_top; row < m_count; ++row) {
        const int top = kMargin + static_cast<int>(row - m_top) * height;
        if (top >= viewport()->height()) {
            break;
        }
        const QString text = m_text(row);
        m_widest = std::max(m_widest, fontMetrics().horizontalAdvance(text));
        const bool selected = m_selected && from <= row && row <= to;
        if (selected) {
            painter.fillRect(QRect(0, top, viewport()->width(), height),
                             palette().color(QPalette::Highlight));
        }
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(QPoint(left, top + ascent), text);
        if (hasFocus() && row == m_cursor) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawRect(QRect(0, top, viewport()->width() - 1, height - 1));
        }
    }
    // Only growth queues an update, so painting the same rows again does not queue another.
    if (m_widest > widestBefore) {
        // Called from a paint: the bars change once it is over.
        QMetaObject::invokeMethod(this, &RowView::updateScrollBars, Qt::QueuedConnection);
    }
}

// Needs at least one row, or m_count - 1 would wrap; the mouse handlers check this first. With the
// top at row 10 and rows of 16 pixels, y = 40 gives row 12, and a y above the margin gives row 9,
// so dragging past the upper edge scrolls up.
std::uint64_t RowView::rowAt(int y) const {
    if (y < kMargin) {
        return m_top == 0 ? 0 : m_top - 1;
    }
    const auto row = m_top + static_cast<std::uint64_t>((y - kMargin) / rowHeight());
    return std::min(row, m_count - 1);
}

// `row` must be below m_count. The anchor stays only if there is a selection to extend: from row
// 5, Shift+Down twice selects 5 to 7, and a plain Down then selects 8 alone.
void RowView::moveCursor(std::uint64_t row, bool keepAnchor) {
    m_cursor = row;
    if (!keepAnchor || !m_selected) {
        m_anchor = row;
    }
    m_selected = true;
    const std::uint64_t rows = fullRows();
    if (m_cursor < m_top) {
        setTop(m_cursor);
    } else if (m_cursor >= m_top + rows) {
        // Makes the cursor the last full row: with 6 full rows, a cursor at 20 puts the top at 15.
        setTop(m_cursor - rows + 1);
    }
    viewport()->update();
}

void RowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_count == 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    moveCursor(rowAt(event->position().toPoint().y()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void RowView::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton) || m_count == 0) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    moveCursor(rowAt(event->position().toPoint().y()), true);
}

void RowView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // The row arithmetic below needs a last row. Copy and Select All come before this because they
    // handle an empty list themselves.
    if (m_count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const std::uint64_t last = m_count - 1;
    const std::uint64_t page = fullRows();
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
        case Qt::Key_Up:
            moveCursor(m_cursor == 0 ? 0 : m_cursor - 1, extend);
            break;
        case Qt::Key_Down:
            moveCursor(std::min(m_cursor + 1, last), extend);
            break;
        case Qt::Key_PageUp:
            // Compared before subtracting because rows are unsigned: from row 3 with a page of 6
            // the difference would wrap.
            moveCursor(m_cursor > page ? m_cursor - page : 0, extend);
            break;
        case Qt::Key_PageDown:
            moveCursor(std::min(m_cursor + page, last), extend);
            break;
        case Qt::Key_Home:
            if (!control) {
                horizontalScrollBar()->setValue(0);
                break;
            }
            moveCursor(0, extend);
            break;
        case Qt::Key_End:
            if (!control) {
                // The maximum reflects the rows drawn so far, so it can grow when a wider one
                // comes into sight.
                horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
                break;
            }
            moveCursor(last, extend);
            break;
        default:
            // Returns without the accept() below, so a key the base class ignores can still reach
            // the parent widget.
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void RowView::contextMenuEvent(QContextMenuEvent* event) {
    m_copy->setEnabled(m_selected);
    m_selectAll->setEnabled(m_count != 0);
    // The menu goes when exec() returns, but the actions belong to the view and are used again.
    const auto menu = std::make_unique<QMenu>(this);
    menu->addAction(m_copy);
    menu->addAction(m_selectAll);
    menu->exec(event->globalPos());
}

void RowView::selectAll() {
    if (m_count == 0) {
        return;
    }
    // Set directly because moveCursor() would scroll to the last row; this way the view stays
    // where it is.
    m_anchor = 0;
    m_cursor = m_count - 1;
    m_selected = true;
    viewport()->update();
}

QString RowView::selectedText() const {
    if (!m_selected) {
        return {};
    }
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    QString text;
    // Asks the callback for every selected row, so time and memory grow with the selection.
    for (std::uint64_t row = from; row <= to; ++row) {
        text += m_text(row);
        if (row != to) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

void RowView::copy() const {
    // The flag decides, not the text: a selected row with empty text still replaces the
    // clipboard's content.
    if (m_selected) {
        QApplication::clipboard()->setText(selectedText());
    }
}

}  // namespace lexmeld::ui
