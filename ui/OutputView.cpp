/*
 * Paints the rows of a line buffer that are in sight and handles scrolling, the cursor, selecting
 * and copying. The buffer is held by reference, and m_top, m_left, m_anchor and m_cursor are
 * positions in it, so refresh() has to follow a change of its lines. The scroll bars mirror m_top
 * and m_left through m_scroll. While the view is busy, painting uses a picture taken beforehand,
 * and keys, mouse and scrolling leave the buffer alone.
 */
#include "ui/OutputView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "messages/LineBuffer.h"

namespace lexmeld::ui {

namespace {

// The blank around the text, as a plain-text document has.
constexpr int kMargin = 4;
// The horizontal extent never grows past this many pixels, so that the bar's int range holds it.
constexpr qreal kMaxExtent = 1 << 30;

// A menu shows what follows the tab in its shortcut column. The action itself gets no shortcut;
// keyPressEvent() handles the keys.
QString withShortcut(const QString& text, QKeySequence::StandardKey key) {
    return text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

// The geometry is built from m_decoder and m_textFont, so both must be declared before it in the
// class. Members are initialized in the order of their declaration, not of this list.
OutputView::OutputView(const LineBuffer& buffer, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_buffer(buffer),
      m_textFont(LineGeometry::DrawingFont(font())),
      m_geometry(m_decoder, m_textFont),
      m_codePageGroup(new QActionGroup(this)) {
    // Bars that come and go would resize the viewport when their range changes, and resizeEvent()
    // would set the ranges again.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);

    m_copy = new QAction(withShortcut(tr("&Copy"), QKeySequence::Copy), this);
    m_copy->setObjectName(QStringLiteral("copy"));
    connect(m_copy, &QAction::triggered, this, &OutputView::copy);
    m_selectAll = new QAction(withShortcut(tr("Select All"), QKeySequence::SelectAll), this);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    connect(m_selectAll, &QAction::triggered, this, &OutputView::selectAll);

    // The item checked here has to agree with the code page m_decoder starts with, as checking it
    // does not call setDisplayCodePage().
    addCodePageAction("showAsWin1251", tr("Show as Windows-1251"), CodePage::Win1251)->setChecked(true);
    addCodePageAction("showAsCp866", tr("Show as CP866"), CodePage::Dos866);
    addCodePageAction("showAsKoi8r", tr("Show as KOI8-R"), CodePage::Koi8R);
    m_keyReport = new QAction(tr("Key report…"), this);
    m_keyReport->setObjectName(QStringLiteral("keyReport"));
    connect(m_keyReport, &QAction::triggered, this, &OutputView::keyReportRequested);
    updateScrollBars();
}

QAction* OutputView::addCodePageAction(const char* name, const QString& text, CodePage codePage) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    action->setData(static_cast<int>(codePage));
    m_codePageGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, codePage] { setDisplayCodePage(codePage); });
    return action;
}

void OutputView::setDisplayCodePage(CodePage codePage) {
    for (QAction* action : m_codePageGroup->actions()) {
        // The marks are set before the early return, so the menu is right even when the page stays
        // the same. setChecked() does not emit triggered, so this does not call back into this
        // method.
        action->setChecked(action->data().toInt() == static_cast<int>(codePage));
    }
    if (codePage == m_decoder.codePage()) {
        return;
    }
    m_decoder = DisplayDecoder(codePage);
    rebuildGeometry();
}

// The advances differ from one code page or font to the next, and so do the line widths.
void OutputView::rebuildGeometry() {
    m_geometry = LineGeometry(m_decoder, m_textFont);
    // A busy view must not read the buffer, so the old width stays; paintLine() raises it later if
    // a painted line proves wider.
    if (!m_busy) {
        measureWidestLine();
    }
    updateScrollBars();
    viewport()->update();
}

void OutputView::refresh() {
    m_top = 0;
    m_left = 0;
    m_anchor = m_cursor = Position{};
    m_goalX = 0;
    measureWidestLine();
    updateScrollBars();
    viewport()->update();
}

// Measures just the line with the most bytes, the first of equals, which saves adding up the
// advances of the whole buffer. The result is an estimate: ten wide letters can take more room
// than twelve narrow ones. paintLine() raises it when such a line comes into sight.
void OutputView::measureWidestLine() {
    std::size_t longest = 0;
    std::size_t longestSize = 0;
    for (std::size_t i = 0; i < m_buffer.count(); ++i) {
        const std::size_t size = m_buffer.line(i).size();
        if (size > longestSize) {
            longest = i;
            longestSize = size;
        }
    }
    m_widest = longestSize == 0 ? 0 : std::min(m_geometry.width(m_buffer.line(longest)), kMaxExtent);
}

void OutputView::setBusy(bool busy) {
    if (busy == m_busy) {
        return;
    }
    if (busy) {
        // The picture must be taken before m_busy is set: grab() goes through paintEvent(), which
        // draws m_busyPicture once the view is busy.
        m_busyPicture = viewport()->grab();
    } else {
        m_busyPicture = QPixmap();
    }
    m_busy = busy;
    // This needs m_busy to be cleared already, since updateScrollBars() returns at once in a busy
    // view. It catches up with resizes that were passed over meanwhile.
    if (!busy) {
        updateScrollBars();
    }
    viewport()->update();
}

int OutputView::lineHeight() const {
    // At least 1, because fullRows() and positionAt() divide by it.
    return std::max(1, QFontMetrics(m_textFont).lineSpacing());
}

// Counts the rows that fit whole below the top margin: a height of 100 with lines of 15 gives 96 /
// 15 = 6. At least one row is reported, so that paging moves on even in a tiny view.
std::size_t OutputView::fullRows() const {
    const int rows = (viewport()->height() - kMargin) / lineHeight();
    return static_cast<std::size_t>(std::max(1, rows));
}

void OutputView::updateScrollBars() {
    if (m_busy) {
        return;
    }
    // Setting a bar calls scrollContentsBy() at once. The flag keeps that from overwriting m_top
    // and m_left with values of bars that are only half set.
    m_settingBars = true;
    m_scroll = LineScroll(m_buffer.count(), fullRows());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, m_scroll.maximum());
    vertical->setPageStep(m_scroll.pageStep());
    vertical->setSingleStep(1);
    // The top is limited by the new m_scroll before the bar gets its value, as the buffer may have
    // shrunk or the view grown.
    m_top = std::min(m_top, m_scroll.lastTop());
    vertical->setValue(m_scroll.valueOf(m_top));

    QScrollBar* horizontal = horizontalScrollBar();
    // A widest line of 500.2 pixels makes an extent of 501 + 8 = 509; in a viewport 300 wide the
    // bar runs from 0 to 209.
    const int extent = static_cast<int>(std::ceil(m_widest)) + 2 * kMargin;
    horizontal->setRange(0, std::max(0, extent - viewport()->width()));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(std::max(1, QFontMetrics(m_textFont).averageCharWidth() * 2));
    m_left = std::clamp<qreal>(m_left, 0, horizontal->maximum());
    horizontal->setValue(static_cast<int>(m_left));
    m_settingBars = false;
}

// Goes by the bars' values and not by the deltas, since one vertical step may be several lines.
// Nothing is shifted on the screen; the viewport is painted anew.
void OutputView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    if (m_settingBars || m_busy) {
        return;
    }
    const std::size_t wanted = m_scroll.topOf(verticalScrollBar()->value());
    // A bar step may stand for several lines; a top line the keys set within the step stays.
    if (m_scroll.valueOf(m_top) != verticalScrollBar()->value()) {
        m_top = wanted;
    }
    m_left = horizontalScrollBar()->value();
    viewport()->update();
}

// Moves to an exact line, even one within a bar step. The flag stops the bar's change from coming
// back through scrollContentsBy().
void OutputView::setTop(std::size_t top) {
    m_top = std::min(top, m_scroll.lastTop());
    m_settingBars = true;
    verticalScrollBar()->setValue(m_scroll.valueOf(m_top));
    m_settingBars = false;
    viewport()->update();
}

void OutputView::setLeft(qreal left) {
    m_settingBars = true;
    horizontalScrollBar()->setValue(static_cast<int>(std::max<qreal>(0, left)));
    // The value is read back because the bar limits it to its range and holds whole pixels.
    m_left = horizontalScrollBar()->value();
    m_settingBars = false;
    viewport()->update();
}

void OutputView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void OutputView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // m_textFont is an adjusted copy of the widget's font and does not follow it by itself. It
        // has to be renewed before the geometry measures with it.
        m_textFont = LineGeometry::DrawingFont(font());
        rebuildGeometry();
    }
}

void OutputView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    if (m_busy) {
        painter.drawPixmap(0, 0, m_busyPicture);
        return;
    }
    painter.setFont(m_textFont);
    const int height = lineHeight();
    const qreal widestBefore = m_widest;
    for (std::size_t row = 0;; ++row) {
        const std::size_t line = m_top + row;
        const int top = kMargin + static_cast<int>(row) * height;
        // Rows are drawn until one starts below the viewport, so a last row that is partly cut off
        // is painted too, though fullRows() does not count it.
        if (line >= m_buffer.count() || top >= viewport()->height()) {
            break;
        }
        paintLine(painter, line, top);
    }
    if (m_widest > widestBefore) {
        // Called from a paint: the bars change once it is over.
        QMetaObject::invokeMethod(this, &OutputView::updateScrollBars, Qt::QueuedConnection);
    }
}

// Draws in layers: the visible part of the text, the selection band with the same text over it,
// then the cursor. Their order matters, as each covers the one before.
void OutputView::paintLine(QPainter& painter, std::size_t line, int top) {
    const std::string_view text = m_buffer.line(line);
    // The x of column 0 in the viewport. Scrolled by 100 it is -96, and a viewport 300 wide then
    // needs the stretch from 96 to 396 of the line.
    const qreal origin = kMargin - m_left;
    const int height = lineHeight();
    const int ascent = QFontMetrics(m_textFont).ascent();
    const qreal visibleWidth = viewport()->width();
    const LineSlice slice = m_geometry.slice(text, -origin, visibleWidth - origin);
    const QString shown = m_geometry.shown(text.substr(slice.begin, slice.end - slice.begin));
    const QPointF baseline(origin + slice.x, top + ascent);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(baseline, shown);

    // Only a line that could be wider than the widest known one is measured whole.
    if (static_cast<qreal>(text.size()) * m_geometry.maxAdvance() > m_widest) {
        m_widest = std::min(std::max(m_widest, m_geometry.width(text)), kMaxExtent);
    }

    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    if (from != to && from.line <= line && line <= to.line) {
        const qreal start = line == from.line ? m_geometry.xOf(text, from.column) : 0;
        qreal end = line == to.line ? m_geometry.xOf(text, to.column) : m_geometry.width(text);
        if (line != to.line) {
            end += m_geometry.advance(' ');  // the line break is selected too
        }
        const QRectF band(origin + start, top, end - start, height);
        painter.fillRect(band, palette().color(QPalette::Highlight));
        painter.save();
        painter.setClipRect(band);
        painter.setPen(palette().color(QPalette::HighlightedText));
        // The same string is drawn at the same baseline and merely clipped, so the selected
        // characters lie exactly over the plain ones.
        painter.drawText(baseline, shown);
        painter.restore();
    }
    if (hasFocus() && m_cursor.line == line) {
        const qreal x = origin + m_geometry.xOf(text, m_cursor.column);
        painter.fillRect(QRectF(x, top, 1, height), palette().color(QPalette::Text));
    }
}

OutputView::Position OutputView::lastPosition() const {
    // Without this check the count less one would wrap round in an empty buffer.
    if (m_buffer.count() == 0) {
        return {};
    }
    const std::size_t last = m_buffer.count() - 1;
    return {last, m_buffer.line(last).size()};
}

OutputView::Position OutputView::positionAt(const QPoint& point) const {
    if (m_buffer.count() == 0) {
        return {};
    }
    const int row = (point.y() - kMargin) / lineHeight();
    std::size_t line = m_top;
    // Tested apart from the row because the division rounds towards zero and would give row 0 just
    // above the text. Taking the line before the top lets a drag past the upper edge scroll up,
    // through ensureCursorVisible().
    if (point.y() < kMargin) {
        line = m_top == 0 ? 0 : m_top - 1;
    } else {
        // With lines of 15, y = 50 is row 46 / 15 = 3. A point below the last line counts as being
        // on it.
        line = std::min(m_top + static_cast<std::size_t>(row), m_buffer.count() - 1);
    }
    const std::string_view text = m_buffer.line(line);
    // Undoes the origin used in paintLine(): the margin comes off and the scrolled part is added.
    return {line, m_geometry.columnAt(text, point.x() - kMargin + m_left)};
}

// Cursor moves by mouse and keys end here. Keeping the anchor extends the selection; otherwise it
// collapses to the new position. Keeping the goal x lets a run of vertical moves cross a short
// line and return to the old horizontal place.
void OutputView::moveCursor(Position to, bool keepAnchor, bool keepGoalX) {
    m_cursor = to;
    if (!keepAnchor) {
        m_anchor = to;
    }
    if (!keepGoalX && m_buffer.count() != 0) {
        m_goalX = m_geometry.xOf(m_buffer.line(m_cursor.line), m_cursor.column);
    }
    ensureCursorVisible();
    viewport()->update();
}

void OutputView::ensureCursorVisible() {
    if (m_buffer.count() == 0) {
        return;
    }
    const std::size_t rows = fullRows();
    if (m_cursor.line < m_top) {
        setTop(m_cursor.line);
    } else if (m_cursor.line >= m_top + rows) {
        setTop(m_cursor.line - rows + 1);
    }
    // Compared with m_left only after the line is settled; both are measured from the start of the
    // line, without the margin.
    const qreal x = m_geometry.xOf(m_buffer.line(m_cursor.line), m_cursor.column);
    const qreal visible = viewport()->width() - 2 * kMargin;
    if (x < m_left) {
        setLeft(x - visible / 4);
    } else if (x > m_left + visible) {
        // Scrolls further than needed, so that typing along a line does not scroll at each step.
        // With 400 pixels visible, x = 1000 gives a left of 700 and the cursor stands 300 from the
        // edge.
        setLeft(x - visible * 3 / 4);
    }
}

void OutputView::mousePressEvent(QMouseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // With Shift the anchor stays and the selection reaches to the point pressed. Without it both
    // ends move there, which clears the selection.
    moveCursor(positionAt(event->position().toPoint()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void OutputView::mouseMoveEvent(QMouseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // The anchor set by the press stays, so the drag selects from there.
    moveCursor(positionAt(event->position().toPoint()), true);
}

// Returns false for a key that moves nothing.
bool OutputView::moveByKey(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
    };
    // Each entry pairs a plain move with the key that selects along the same way. The switch below
    // then needs the plain move alone, and the anchor is kept when the selecting key matched.
    static constexpr Move kMoves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
    };
    const Move* found = nullptr;
    bool select = false;
    for (const Move& move : kMoves) {
        if (event->matches(move.move) || event->matches(move.select)) {
            found = &move;
            select = event->matches(move.select);
            break;
        }
    }
    if (found == nullptr) {
        return false;
    }
    if (m_buffer.count() == 0) {
        // In an empty buffer the key still counts as handled. Going on would make the last line's
        // number wrap round.
        return true;
    }
    const std::size_t lastLine = m_buffer.count() - 1;
    const std::size_t rows = fullRows();
    Position to = m_cursor;
    // The column comes from the goal x and not from the present column, as equal columns can lie
    // at different places when advances differ.
    const auto toLine = [&](std::size_t line) {
        to.line = line;
        to.column = m_geometry.columnAt(m_buffer.line(line), m_goalX);
    };
    bool vertical = false;
    switch (found->move) {
        case QKeySequence::MoveToNextChar:
            // A line's end is a position of its own, so the next step goes to column 0 of the
            // following line. At the end of the last line the cursor stays.
            if (to.column < m_buffer.line(to.line).size()) {
                ++to.column;
            } else if (to.line < lastLine) {
                to = {to.line + 1, 0};
            }
            break;
        case QKeySequence::MoveToPreviousChar:
            if (to.column > 0) {
                --to.column;
            } else if (to.line > 0) {
                to = {to.line - 1, m_buffer.line(to.line - 1).size()};
            }
            break;
        case QKeySequence::MoveToNextLine:
            vertical = true;
            toLine(std::min(to.line + 1, lastLine));
            break;
        case QKeySequence::MoveToPreviousLine:
            vertical = true;
            toLine(to.line == 0 ? 0 : to.line - 1);
            break;
        case QKeySequence::MoveToNextPage:
            vertical = true;
            setTop(m_top + rows);
            toLine(std::min(to.line + rows, lastLine));
            break;
        case QKeySequence::MoveToPreviousPage:
            vertical = true;
            setTop(m_top > rows ? m_top - rows : 0);
            toLine(to.line > rows ? to.line - rows : 0);
            break;
        case QKeySequence::MoveToStartOfLine:
            to.column = 0;
            break;
        case QKeySequence::MoveToEndOfLine:
            to.column = m_buffer.line(to.line).size();
            break;
        case QKeySequence::MoveToStartOfDocument:
            to = {};
            break;
        // The one move of the table left over is the end of the document.
        default:
            to = lastPosition();
            break;
    }
    moveCursor(to, select, vertical);
    return true;
}

void OutputView::keyPressEvent(QKeyEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (!moveByKey(event)) {
        // An ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
}

void OutputView::contextMenuEvent(QContextMenuEvent* event) {
    if (m_busy) {
        return;
    }
    // The states are set just before the menu opens, since nothing updates them as the selection
    // or the buffer changes.
    m_copy->setEnabled(hasSelection());
    m_selectAll->setEnabled(m_buffer.count() != 0);
    // The menu goes when this method ends, but it does not own the actions added to it, so they
    // serve again next time.
    const auto menu = std::make_unique<QMenu>(this);
    menu->addAction(m_copy);
    menu->addAction(m_selectAll);
    menu->addSeparator();
    menu->addActions(m_codePageGroup->actions());
    menu->addSeparator();
    menu->addAction(m_keyReport);
    menu->addActions(m_contextActions);
    menu->exec(event->globalPos());
}

// Keeps the pointer without taking ownership: the action has to live as long as the menu can be
// opened.
void OutputView::addContextAction(QAction* action) {
    m_contextActions.append(action);
}

void OutputView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The cursor is drawn only with the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void OutputView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Does not go through moveCursor(), so the view stays where it is and does not jump to the end.
void OutputView::selectAll() {
    m_anchor = Position{};
    m_cursor = lastPosition();
    viewport()->update();
}

void OutputView::copy() const {
    // Without a selection the clipboard keeps what it has.
    if (hasSelection()) {
        QApplication::clipboard()->setText(selectedText());
    }
}

QString OutputView::textBetween(Position from, Position to) const {
    // An empty or reversed stretch gives an empty text, so callers pass the earlier position
    // first.
    if (m_buffer.count() == 0 || !(from < to)) {
        return {};
    }
    std::size_t size = 0;
    for (std::size_t line = from.line; line <= to.line; ++line) {
        // One character for each byte and one for the line feed; the last line needs none, so this
        // reserves one too many.
        size += m_buffer.line(line).size() + 1;
    }
    QString text;
    text.reserve(static_cast<qsizetype>(size));
    for (std::size_t line = from.line; line <= to.line; ++line) {
        std::string_view bytes = m_buffer.line(line);
        // The end is cut before the start, because both columns count from the beginning of the
        // line. For columns 2 to 4 of "abcdef" this gives "abcd" and then "cd"; cutting the start
        // first would shift the end.
        if (line == to.line) {
            bytes = bytes.substr(0, std::min(to.column, bytes.size()));
        }
        if (line == from.line) {
            bytes = bytes.substr(std::min(from.column, bytes.size()));
        }
        m_decoder.appendTo(text, bytes);
        if (line != to.line) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

QString OutputView::selectedText() const {
    // The cursor lies before the anchor after selecting backwards, so the two are put in order
    // first.
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    return textBetween(from, to);
}

QString OutputView::toPlainText() const {
    // The text has line feeds between lines but none after the last one.
    return textBetween(Position{}, lastPosition());
}

}  // namespace lexmeld::ui
