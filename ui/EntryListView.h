#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

#include "translate/Entry.h"
#include "ui/LineScroll.h"
#include "ui/workspace/EntryChecks.h"

namespace lexmeld::ui {

/// What the entry list shows in a row: its entry's texts, state and findings.
struct EntryRow {
    QString key;
    QString original;
    QString translation;
    EntryState state = EntryState::Untranslated;
    FindingMask findings = 0;
};

/// The list of a translation's entries: a mark for the state, the key, the original, the translation
/// and a mark for findings, one row per entry, under a header. Only the rows in sight are asked for
/// (through the row function) and drawn, so a list of millions shows at once; the view holds no text
/// of its own. One row is current; the arrow and page keys, Home, End and the mouse choose it.
class EntryListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    using RowData = std::function<EntryRow(std::size_t row)>;

    explicit EntryListView(QWidget* parent = nullptr);

    /// Shows `count` rows, `current` the current one (none when nullopt), keeping the scroll position
    /// as far as it can.
    void setRows(std::size_t count, RowData rowData, std::optional<std::size_t> current);
    std::size_t rowCount() const { return m_count; }
    std::optional<std::size_t> currentRow() const { return m_current; }
    /// Makes `row` current and scrolls it into sight, without telling chosen().
    void setCurrentRow(std::optional<std::size_t> row);
    /// Draws one row again, as its data changed.
    void updateRow(std::size_t row);
    /// The row shown at the top.
    std::size_t topRow() const { return m_top; }
    /// While busy the view shows what it showed when it became busy, takes no input and asks for no
    /// row: another thread may be changing what the rows are made of.
    void setBusy(bool busy);

    /// The name of a state as the window shows it: "translated", "needs review", …
    static QString stateName(EntryState state);

signals:
    /// The user made `row` current.
    void chosen(std::size_t row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Columns {
        int state;
        int key;
        int original;
        int translation;
        int findings;
    };
    Columns columns() const;
    int rowHeight() const;
    std::size_t fullRows() const;
    void updateScrollBars();
    void setTop(std::size_t top);
    void ensureVisible(std::size_t row);
    void choose(std::size_t row);
    void paintHeader(QPainter& painter, const Columns& widths);
    void paintRow(QPainter& painter, const Columns& widths, std::size_t row, int top);

    std::size_t m_count = 0;
    RowData m_data;
    std::optional<std::size_t> m_current;
    LineScroll m_scroll{0, 0};
    std::size_t m_top = 0;
    bool m_settingBars = false;
    bool m_busy = false;
    QPixmap m_busyPicture;
};

}  // namespace lexmeld::ui
