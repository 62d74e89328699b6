#include "ui/KeyReportWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "combine/KeyReport.h"
#include "ui/DisplayDecoder.h"

namespace lexmeld::ui {

namespace {

QString shownKey(const std::string& key, const DisplayDecoder& decoder) {
    return QStringLiteral("{%1}").arg(decoder.decode(key));
}

void appendKeyList(QString& out, const QString& heading, const std::vector<std::string>& keys,
                   const DisplayDecoder& decoder) {
    out += heading.arg(keys.size()) + QLatin1Char('\n');
    for (const std::string& key : keys) {
        out += QStringLiteral("    ") + shownKey(key, decoder) + QLatin1Char('\n');
    }
    out += QLatin1Char('\n');
}

QString lineList(const std::vector<std::size_t>& lines) {
    QStringList numbers;
    for (const std::size_t line : lines) {
        numbers << QString::number(line);
    }
    return numbers.join(QStringLiteral(", "));
}

}  // namespace

QString FormatKeyReport(const KeyReport& report, const DisplayDecoder& decoder) {
    QString out =
        KeyReportWindow::tr("Message lines of the first source with a partner: %1\n\n").arg(report.paired);
    appendKeyList(out, KeyReportWindow::tr("Untranslated (in the first source only): %1"),
                  report.untranslated, decoder);
    appendKeyList(out, KeyReportWindow::tr("Obsolete (in the second source only): %1"), report.obsolete,
                  decoder);
    out += KeyReportWindow::tr("Duplicate keys: %1\n").arg(report.duplicates.size());
    for (const DuplicateKey& duplicate : report.duplicates) {
        out += KeyReportWindow::tr("    %1 source, %2: lines %3 (line %4 is used)\n")
                   .arg(duplicate.source == 1 ? KeyReportWindow::tr("first") : KeyReportWindow::tr("second"),
                        shownKey(duplicate.key, decoder), lineList(duplicate.lines),
                        QString::number(duplicate.winner));
    }
    return out;
}

KeyReportWindow::KeyReportWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_text(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("KeyReport"));
    setWindowTitle(tr("Key report"));
    m_text->setObjectName(QStringLiteral("reportText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeReport"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(380, 320);
}

void KeyReportWindow::showReport(const KeyReport& report, const DisplayDecoder& decoder) {
    m_text->setPlainText(FormatKeyReport(report, decoder));
    show();
    raise();
    activateWindow();
}

QString KeyReportWindow::text() const {
    return m_text->toPlainText();
}

}  // namespace lexmeld::ui
