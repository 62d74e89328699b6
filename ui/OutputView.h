#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>
#include <cstddef>

#include "ui/DisplayDecoder.h"
#include "ui/LineGeometry.h"
#include "ui/LineScroll.h"

class QAction;
class QActionGroup;

namespace lexmeld {
class LineBuffer;
}

namespace lexmeld::ui {

/// The output view: shows the lines of a buffer, read-only but selectable and copyable, without wrap,
/// with both scroll bars. Only the lines in sight are read and drawn, straight from the buffer, so a
/// buffer of any size shows at once and takes no second copy.
///
/// The bytes are shown in the code page the context menu chooses (Windows-1251 at first); that choice
/// changes the display only. The context menu also offers Copy, Select All, the key report and the
/// actions added to it.
class OutputView : public QAbstractScrollArea {
    Q_OBJECT

public:
    /// A place between two characters: a line and the number of bytes before it on that line.
    struct Position {
        std::size_t line = 0;
        std::size_t column = 0;

        bool operator==(const Position&) const = default;
        bool operator<(const Position& other) const {
            return line != other.line ? line < other.line : column < other.column;
        }
    };

    explicit OutputView(const LineBuffer& buffer, QWidget* parent = nullptr);

    /// Shows the buffer's current lines from the top, with nothing selected.
    void refresh();
    /// While busy the view keeps showing what it showed when it became busy, takes no input and does
    /// not read the buffer, which another thread may then be changing.
    void setBusy(bool busy);

    const DisplayDecoder& decoder() const { return m_decoder; }
    void setDisplayCodePage(CodePage codePage);

    /// Every line as shown, joined by line feeds.
    QString toPlainText() const;
    /// The selected characters, with a line feed for each line break they span.
    QString selectedText() const;
    bool hasSelection() const { return m_anchor != m_cursor; }
    Position cursorPosition() const { return m_cursor; }
    /// The line shown at the top.
    std::size_t topLine() const { return m_top; }

public slots:
    void selectAll();
    /// Puts the selected text on the clipboard; nothing happens without a selection.
    void copy() const;

    /// Adds `action` at the end of the context menu.
    void addContextAction(QAction* action);

signals:
    void keyReportRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QAction* addCodePageAction(const char* name, const QString& text, CodePage codePage);
    void rebuildGeometry();
    void measureWidestLine();
    void updateScrollBars();
    void setTop(std::size_t top);
    void setLeft(qreal left);
    std::size_t fullRows() const;
    int lineHeight() const;
    Position positionAt(const QPoint& point) const;
    Position lastPosition() const;
    void moveCursor(Position to, bool keepAnchor, bool keepGoalX = false);
    bool moveByKey(QKeyEvent* event);
    void ensureCursorVisible();
    QString textBetween(Position from, Position to) const;
    void paintLine(QPainter& painter, std::size_t line, int top);

    const LineBuffer& m_buffer;
    DisplayDecoder m_decoder;
    QFont m_textFont;
    LineGeometry m_geometry;
    LineScroll m_scroll{0, 0};
    std::size_t m_top = 0;
    qreal m_left = 0;
    // The widest line known: the longest one in bytes, measured when the lines change, and any wider
    // one drawn since. Lines are not all measured: that would read the whole buffer.
    qreal m_widest = 0;
    Position m_anchor;
    Position m_cursor;
    // Where up and down keys aim, so that a short line on the way does not pull the cursor left.
    qreal m_goalX = 0;
    bool m_busy = false;
    bool m_settingBars = false;
    QPixmap m_busyPicture;

    QActionGroup* m_codePageGroup;
    QAction* m_copy;
    QAction* m_selectAll;
    QAction* m_keyReport;
    QList<QAction*> m_contextActions;
};

}  // namespace lexmeld::ui
