#pragma once

#include <QPlainTextEdit>

#include "ui/DisplayDecoder.h"

class QAction;
class QActionGroup;

namespace lexmeld {
class LineBuffer;
}

namespace lexmeld::ui {

/// The output view: shows the lines of a buffer, read-only but selectable and copyable, without wrap.
/// The bytes are shown as Windows-1251 unless the context menu asks for CP866 or KOI8-R; that choice
/// changes the display only. The context menu also offers the key report.
class OutputView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit OutputView(const LineBuffer& buffer, QWidget* parent = nullptr);

    /// Shows the buffer's current lines.
    void refresh();
    const DisplayDecoder& decoder() const { return m_decoder; }
    void setDisplayCodePage(CodePage codePage);

signals:
    void keyReportRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* addCodePageAction(const char* name, const QString& text, CodePage codePage);

    const LineBuffer& m_buffer;
    DisplayDecoder m_decoder;
    QActionGroup* m_codePageGroup;
    QAction* m_keyReport;
};

}  // namespace lexmeld::ui
