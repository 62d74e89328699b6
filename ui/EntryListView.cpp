/*
 * Draws a scrolling table of entries with a fixed header, and lets the user pick one row by mouse
 * or keyboard. It keeps no row texts, only a count and a callback that paintEvent asks for each
 * row it draws, so the cost of painting follows the height of the viewport and not the length of
 * the list. The first visible row, m_top, is the true scroll position, and m_scroll converts it to
 * and from the scroll bar's value. Mouse and keys go through choose(), which emits chosen;
 * setRows() and setCurrentRow() change the selection silently. While busy, a stored picture stands
 * in for the rows and input is not acted on.
 */
#include "ui/EntryListView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace lexmeld::ui {

namespace {

// Width of the state column on the left and of the findings column on the right.
constexpr int kMarkWidth = 20;
constexpr int kPadding = 4;

// Obsolete leaves the switch and takes the grey at the end, which also gives the function a result
// for a value outside the enumeration.
QColor stateColor(EntryState state) {
    switch (state) {
        case EntryState::Translated:
            return {0x2e, 0x8b, 0x57};
        case EntryState::Untranslated:
            return {0xc0, 0x39, 0x2b};
        case EntryState::NeedsReview:
            return {0xe6, 0x7e, 0x22};
        case EntryState::Obsolete:
            break;
    }
    return {0x95, 0xa5, 0xa6};
}

}  // namespace

EntryListView::EntryListView(QWidget* parent) : QAbstractScrollArea(parent) {
    // A bar that is always there keeps the viewport's width, and so the columns, the same whatever
    // the row count.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    updateScrollBars();
}

QString EntryListView::stateName(EntryState state) {
    switch (state) {
        case EntryState::Translated:
            return tr("translated");
        case EntryState::Untranslated:
            return tr("untranslated");
        case EntryState::NeedsReview:
            return tr("needs review");
        case EntryState::Obsolete:
            break;
    }
    return tr("obsolete");
}

// The callback is kept and called on later paints, so whatever it refers to must live until the
// next setRows(). A current row outside the new count is dropped. The scroll position stays unless
// it is now past the end or the current row is out of view.
void EntryListView::setRows(std::size_t count, RowData rowData, std::optional<std::size_t> current) {
    m_count = count;
    m_data = std::move(rowData);
    m_current = current && *current < count ? current : std::nullopt;
    updateScrollBars();
    if (m_current) {
        ensureVisible(*m_current);
    }
    viewport()->update();
}

void EntryListView::setCurrentRow(std::optional<std::size_t> row) {
    if (row && *row >= m_count) {
        row.reset();
    }
    const std::optional<std::size_t> before = m_current;
    m_current = row;
    if (row) {
        // Scrolling comes before the two updateRow() calls because they work out positions from
        // m_top.
        ensureVisible(*row);
    }
    if (before) {
        updateRow(*before);
    }
    if (row) {
        updateRow(*row);
    }
}

// The picture is grabbed while m_busy is still false, as paintEvent() would otherwise draw the old
// picture instead of the rows. Leaving the busy state replaces it with an empty pixmap.
void EntryListView::setBusy(bool busy) {
    if (busy == m_busy) {
        return;
    }
    // An empty list needs no picture of itself (a pair being opened is shown as it was).
    m_busyPicture = busy && m_count != 0 ? viewport()->grab() : QPixmap();
    m_busy = busy;
    viewport()->update();
}

int EntryListView::rowHeight() const {
    return fontMetrics().lineSpacing() + 4;
}

// Rows that fit whole below the header: with a row height of 20 and a viewport of 210, (210 - 20)
// / 20 = 9. The result is at least 1, so paging still moves in a tiny viewport.
std::size_t EntryListView::fullRows() const {
    const int rows = (viewport()->height() - rowHeight()) / rowHeight();
    return static_cast<std::size_t>(std::max(1, rows));
}

// The translation column takes what rounding leaves, so the widths add up to the viewport: 141
// pixels give 20, 16, 42, 43 and 20.
EntryListView::Columns EntryListView::columns() const {
    const int texts = std::max(0, viewport()->width() - 2 * kMarkWidth);
    const int key = texts * 16 / 100;
    const int original = (texts - key) / 2;
    return {kMarkWidth, key, original, texts - key - original, kMarkWidth};
}

void EntryListView::updateScrollBars() {
    // Changing the bar can call scrollContentsBy() at once; the flag stops it from reading m_top
    // back from a half-updated bar.
    m_settingBars = true;
    m_scroll = LineScroll(m_count, fullRows());
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, m_scroll.maximum());
    bar->setPageStep(m_scroll.pageStep());
    bar->setSingleStep(1);
    m_top = std::min(m_top, m_scroll.lastTop());
    bar->setValue(m_scroll.valueOf(m_top));
    m_settingBars = false;
}

void EntryListView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    if (m_settingBars || m_busy) {
        return;
    }
    // When the bar already stands for m_top, the row is kept as it is, not converted back from the
    // bar's value.
    if (m_scroll.valueOf(m_top) != verticalScrollBar()->value()) {
        m_top = m_scroll.topOf(verticalScrollBar()->value());
    }
    viewport()->update();
}

void EntryListView::setTop(std::size_t top) {
    m_top = std::min(top, m_scroll.lastTop());
    m_settingBars = true;
    verticalScrollBar()->setValue(m_scroll.valueOf(m_top));
    m_settingBars = false;
    viewport()->update();
}

// A near row is brought just into view, a distant one with a third of a page before it. With 9
// full rows and m_top 0, row 9 gives top 1, while row 50 gives 47. The test row > rows / 3 keeps
// the unsigned subtraction from wrapping near the start.
void EntryListView::ensureVisible(std::size_t row) {
    const std::size_t rows = fullRows();
    if (row < m_top) {
        // A row reached from far away is shown with a few rows before it, so that it is not at the edge.
        setTop(row > rows / 3 && m_top - row > rows ? row - rows / 3 : row);
    } else if (row >= m_top + rows) {
        setTop(row - m_top >= 2 * rows ? row - rows / 3 : row - rows + 1);
    }
}

void EntryListView::updateRow(std::size_t row) {
    // The extra 1 takes in the row cut off at the bottom edge.
    if (row < m_top || row >= m_top + fullRows() + 1) {
        return;
    }
    const int top = rowHeight() * static_cast<int>(1 + row - m_top);
    viewport()->update(QRect(0, top, viewport()->width(), rowHeight()));
}

// The height decides how many rows fit, so the bar's range and page step are worked out again, and
// m_top is lowered if it is now past the last allowed top.
void EntryListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void EntryListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The row callback is not called in this state, only the picture is drawn.
    if (m_busy) {
        if (!m_busyPicture.isNull()) {
            painter.drawPixmap(0, 0, m_busyPicture);
        }
        return;
    }
    const Columns widths = columns();
    const int height = rowHeight();
    const QRect dirty = event->rect();
    for (std::size_t row = m_top; row < m_count; ++row) {
        const int top = height * static_cast<int>(1 + row - m_top);
        if (top >= viewport()->height()) {
            break;
        }
        // QRect::bottom() is the last row of pixels inside, hence the + 1. For a dirty area of
        // pixels 40 to 59 and a height of 20, only the row at 40 is painted, not its neighbours at
        // 20 and 60.
        if (top + height > dirty.top() && top < dirty.bottom() + 1) {
            paintRow(painter, widths, row, top);
        }
    }
    if (dirty.top() < height) {
        paintHeader(painter, widths);
    }
}

// Titles are shortened with the bold font's metrics, since they are drawn in bold and would be cut
// off if measured in the normal font. The two mark columns have no title.
void EntryListView::paintHeader(QPainter& painter, const Columns& widths) {
    const QRect band(0, 0, viewport()->width(), rowHeight());
    painter.fillRect(band, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const int textTop = 2;
    const int lineHeight = rowHeight() - 4;
    int x = widths.state;
    const struct {
        int width;
        QString title;
    } titles[] = {{widths.key, tr("Key")}, {widths.original, tr("Original")},
                  {widths.translation, tr("Translation")}};
    for (const auto& title : titles) {
        painter.drawText(QRect(x + kPadding, textTop, title.width - 2 * kPadding, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(bold).elidedText(title.title, Qt::ElideRight, title.width - 2 * kPadding));
        x += title.width;
    }
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
}

void EntryListView::paintRow(QPainter& painter, const Columns& widths, std::size_t row, int top) {
    const EntryRow shown = m_data(row);
    const int height = rowHeight();
    const QRect band(0, top, viewport()->width(), height);
    const bool current = m_current && *m_current == row;
    // Stripes follow the row's own number, not its place on screen, so they move with the text
    // when scrolling.
    painter.fillRect(band, palette().color(current ? QPalette::Highlight
                                           : row % 2 != 0 ? QPalette::AlternateBase
                                                            : QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int diameter = std::min(10, height - 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(stateColor(shown.state));
    const QRect dot((widths.state - diameter) / 2, top + (height - diameter) / 2, diameter, diameter);
    // A square sets this state apart by shape as well as colour.
    if (shown.state == EntryState::NeedsReview) {
        painter.drawRect(dot);
    } else {
        painter.drawEllipse(dot);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics = fontMetrics();
    int x = widths.state;
    const struct {
        int width;
        const QString& text;
    } cells[] = {{widths.key, shown.key}, {widths.original, shown.original}, {widths.translation, shown.translation}};
    for (const auto& cell : cells) {
        const int inner = cell.width - 2 * kPadding;
        painter.drawText(QRect(x + kPadding, top, inner, height), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(cell.text, Qt::ElideRight, inner));
        x += cell.width;
    }
    // The loop has left x at the findings column. The mark is an exclamation sign, a line and a
    // dot with a gap of one pixel, and does not show the count.
    if (shown.findings != 0) {
        const QRect mark(x + (widths.findings - diameter) / 2, top + (height - diameter) / 2, diameter, diameter);
        painter.fillRect(mark, QColor(0xe6, 0x7e, 0x22));
        painter.setPen(Qt::white);
        painter.drawLine(mark.center().x(), mark.top() + 2, mark.center().x(), mark.bottom() - 3);
        painter.drawPoint(mark.center().x(), mark.bottom() - 1);
    }
    if (current && hasFocus()) {
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.setBrush(Qt::NoBrush);
        // drawRect() with a thin pen reaches one pixel past the rectangle on the right and at the
        // bottom, so the frame is shrunk to stay in the row.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
}

// Clamps to the last row, so callers may pass a row past the end. The current row is set before
// the signal goes out, and the signal is sent even if the row was already current.
void EntryListView::choose(std::size_t row) {
    if (m_count == 0) {
        return;
    }
    row = std::min(row, m_count - 1);
    setCurrentRow(row);
    emit chosen(row);
}

void EntryListView::mousePressEvent(QMouseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton || m_count == 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int y = event->position().toPoint().y();
    if (y < rowHeight()) {
        return;
    }
    // The header takes the first row height, hence the - 1: at height 20 and m_top 10, y = 45
    // gives row 11.
    const std::size_t row = m_top + static_cast<std::size_t>(y / rowHeight() - 1);
    // Tested here because choose() would turn a click on the empty space below into the last row.
    if (row < m_count) {
        choose(row);
    }
}

void EntryListView::keyPressEvent(QKeyEvent* event) {
    if (m_busy || m_count == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With no current row, Up and Down both pick the first row.
    const std::size_t current = m_current.value_or(0);
    const std::size_t page = fullRows();
    switch (event->key()) {
        case Qt::Key_Up:
            choose(m_current && current > 0 ? current - 1 : 0);
            break;
        case Qt::Key_Down:
            choose(m_current ? current + 1 : 0);
            break;
        case Qt::Key_PageUp:
            choose(current > page ? current - page : 0);
            break;
        case Qt::Key_PageDown:
            // May pass the end: with 100 rows, 95 + 9 = 104 becomes 99 in choose().
            choose(current + page);
            break;
        case Qt::Key_Home:
            choose(0);
            break;
        case Qt::Key_End:
            choose(m_count - 1);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

// The frame of the current row depends on the focus, so that row alone is repainted.
void EntryListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_current) {
        updateRow(*m_current);
    }
}

void EntryListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (m_current) {
        updateRow(*m_current);
    }
}

}  // namespace lexmeld::ui
