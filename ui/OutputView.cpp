#include "ui/OutputView.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <memory>

#include "combine/LineBuffer.h"

namespace lexmeld::ui {

OutputView::OutputView(const LineBuffer& buffer, QWidget* parent)
    : QPlainTextEdit(parent), m_buffer(buffer), m_codePageGroup(new QActionGroup(this)) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);

    addCodePageAction("showAsWin1251", tr("Show as Windows-1251"), CodePage::Win1251)
        ->setChecked(true);
    addCodePageAction("showAsCp866", tr("Show as CP866"), CodePage::Dos866);
    addCodePageAction("showAsKoi8r", tr("Show as KOI8-R"), CodePage::Koi8R);
    m_keyReport = new QAction(tr("Key report…"), this);
    m_keyReport->setObjectName(QStringLiteral("keyReport"));
    connect(m_keyReport, &QAction::triggered, this, &OutputView::keyReportRequested);
}

QAction* OutputView::addCodePageAction(const char* name, const QString& text, CodePage codePage) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    m_codePageGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, codePage] { setDisplayCodePage(codePage); });
    return action;
}

void OutputView::setDisplayCodePage(CodePage codePage) {
    if (codePage == m_decoder.codePage()) {
        return;
    }
    m_decoder = DisplayDecoder(codePage);
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    refresh();
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

// The whole text is built first and handed over once: adding lines one by one through the widget
// is far too slow for large files.
void OutputView::refresh() {
    std::size_t size = 0;
    for (std::size_t i = 0; i < m_buffer.count(); ++i) {
        size += m_buffer.line(i).size() + 1;
    }
    QString text;
    text.reserve(static_cast<qsizetype>(size));
    for (std::size_t i = 0; i < m_buffer.count(); ++i) {
        if (i != 0) {
            text += QLatin1Char('\n');
        }
        m_decoder.appendTo(text, m_buffer.line(i));
    }
    setPlainText(text);
}

void OutputView::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    menu->addSeparator();
    menu->addActions(m_codePageGroup->actions());
    menu->addSeparator();
    menu->addAction(m_keyReport);
    menu->exec(event->globalPos());
}

}  // namespace lexmeld::ui
