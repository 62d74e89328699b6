#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <functional>

#include "ui/LineScroll.h"

class QAction;

namespace lexmeld::ui {

/// A read-only list of text rows, as many as there may be: a row's text is asked for only while the
/// row is in sight (or copied), so a list of millions shows at once and holds no text of its own.
/// Whole rows are selected with the mouse, the arrow and page keys (with Shift to extend) and Select
/// All, and copied with Copy, from the keys or the context menu, as lines of text.
class RowView : public QAbstractScrollArea {
    Q_OBJECT

public:
    /// The text of row `row` (below the count it was given with).
    using RowText = std::function<QString(std::uint64_t row)>;

    explicit RowView(QWidget* parent = nullptr);

    /// Shows `count` rows from the top, with nothing selected.
    void setRows(std::uint64_t count, RowText text);
    std::uint64_t rowCount() const { return m_count; }
    QString rowText(std::uint64_t row) const { return m_text(row); }
    /// The row shown at the top.
    std::uint64_t topRow() const { return m_top; }
    bool hasSelection() const { return m_selected; }
    /// The selected rows, each followed by a line feed but the last.
    QString selectedText() const;

public slots:
    void selectAll();
    /// Puts the selected rows on the clipboard; nothing happens without a selection.
    void copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int rowHeight() const;
    std::uint64_t fullRows() const;
    void updateScrollBars();
    void setTop(std::uint64_t top);
    std::uint64_t rowAt(int y) const;
    void moveCursor(std::uint64_t row, bool keepAnchor);

    std::uint64_t m_count = 0;
    RowText m_text;
    LineScroll m_scroll{0, 0};
    std::uint64_t m_top = 0;
    // The widest row drawn so far: rows are not all measured, that would make every row's text.
    int m_widest = 0;
    std::uint64_t m_anchor = 0;
    std::uint64_t m_cursor = 0;
    bool m_selected = false;
    bool m_settingBars = false;
    QAction* m_copy;
    QAction* m_selectAll;
};

}  // namespace lexmeld::ui
