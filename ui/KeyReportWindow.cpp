/*
 * Words a pair report as text, one row at a time for the window or all rows at once for text() and
 * FormatKeyReport(). KeyReportText asks the report what a row number stands for and decodes the
 * bytes with the code page of the source they come from. The window gives its RowView a row count
 * and a function that makes the text of a row, not a finished text. The report itself is shared,
 * so the window and that function each keep it alive.
 */
#include "ui/KeyReportWindow.h"

#include <QPushButton>
#include <QBoxLayout>
#include <string>
#include <vector>

#include "messages/LineBuffer.h"
#include "ui/DisplayDecoder.h"
#include "ui/RowView.h"

namespace lexmeld::ui {

namespace {


QString shownKey(std::string_view key, const DisplayDecoder& decoder) {
    return QStringLiteral("{%1}").arg(decoder.decode(key));
}

// tr() is called through KeyReportWindow, as a free function has no translation context of its
// own.
QString sourceName(Side side) {
    return side == Side::First ? KeyReportWindow::tr("first source") : KeyReportWindow::tr("second source");
}

QString lineList(const std::vector<std::size_t>& lines) {
    QStringList numbers;
    for (const std::size_t line : lines) {
        numbers << QString::number(line);
    }
    return numbers.join(QStringLiteral(", "));
}

QString heading(Check check, std::size_t count) {
    switch (check) {
        case Check::Untranslated:
            return KeyReportWindow::tr("Untranslated (in the first source only): %1").arg(count);
        case Check::Obsolete:
            return KeyReportWindow::tr("Obsolete (in the second source only): %1").arg(count);
        case Check::Duplicate:
            return KeyReportWindow::tr("Duplicate keys: %1").arg(count);
        default:
            // The other checks have no wording here and are headed by the name CheckName() gives,
            // untranslated.
            return QStringLiteral("%1: %2").arg(QString::fromLatin1(CheckName(check))).arg(count);
    }
}

/// What a finding says. A key one source lacks always says the same, so it is said in the window's
/// language; the other checks describe what they found in the check library's own words.
QString findingMessage(const PairReport& report, const ReportFinding& finding) {
    switch (finding.check) {
        case Check::Untranslated:
            return KeyReportWindow::tr("no line of the translation has this key");
        case Check::Obsolete:
            return KeyReportWindow::tr("no line of the original has this key");
        default: {
            const std::string_view message = report.message(finding);
            // The size is passed because a string_view need not end in a null character. The
            // QString is a copy, independent of the report's storage.
            return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
        }
    }
}

constexpr QLatin1String kItemIndent("    ");
constexpr QLatin1String kLineIndent("        ");

}  // namespace

// The report must not be null. The decoders read it through m_report, as the parameter has been
// moved from by then, so m_report has to be declared before them in the class.
KeyReportText::KeyReportText(std::shared_ptr<const PairReport> report)
    : m_report(std::move(report)),
      m_first(m_report->codePage(Side::First)),
      m_second(m_report->codePage(Side::Second)) {}

const DisplayDecoder& KeyReportText::decoder(Side side) const {
    return side == Side::First ? m_first : m_second;
}

QString KeyReportText::line(Side side, std::size_t number) const {
    return decoder(side).decode(m_report->line(side, number));
}

// What at.item indexes depends on the row's kind: duplicates() for the two duplicate kinds, the
// findings for the kinds left to the second switch. So finding() may be called only after the
// first switch has returned for the others.
QString KeyReportText::row(std::uint64_t row) const {
    using Kind = ReportRow::Kind;
    const PairReport& report = *m_report;
    const ReportRow at = report.rowAt(row);
    switch (at.kind) {
        case Kind::Summary:
            return KeyReportWindow::tr("Message lines of the first source with a partner: %1")
                .arg(report.paired());
        case Kind::Blank:
            return {};
        case Kind::Heading: {
            const ReportGroup& group = report.groups()[at.group];
            return heading(group.check, group.count);
        }
        case Kind::Duplicate: {
            const DuplicateKey& duplicate = report.duplicates()[at.item];
            const Side side = duplicate.source;
            return kItemIndent + KeyReportWindow::tr("%1, %2: lines %3 (line %4 is used)")
                                     .arg(sourceName(side), shownKey(duplicate.key, decoder(side)),
                                          lineList(duplicate.lines), QString::number(duplicate.winner));
        }
        case Kind::DuplicateLine: {
            const DuplicateKey& duplicate = report.duplicates()[at.item];
            const Side side = duplicate.source;
            const std::size_t number = duplicate.lines[at.line];
            // The line's text goes in with the last arg(), so a %1 inside it stays as it is.
            return kLineIndent + KeyReportWindow::tr("line %1: %2").arg(number).arg(line(side, number));
        }
        default:
            break;
    }
    const ReportFinding& finding = report.finding(at.item);
    switch (at.kind) {
        case Kind::Finding:
            return kItemIndent + shownKey(report.key(finding), decoder(finding.side)) + QStringLiteral(" (") +
                   KeyReportWindow::tr("%1, line %2").arg(sourceName(finding.side)).arg(finding.line) +
                   QStringLiteral("): ") + findingMessage(report, finding);
        // For a finding shown with both lines, otherLine is the number in the first source and
        // line the one in the second.
        case Kind::Original:
            return kLineIndent + KeyReportWindow::tr("original, line %1: %2")
                                     .arg(finding.otherLine)
                                     .arg(line(Side::First, finding.otherLine));
        case Kind::Translation:
            return kLineIndent + KeyReportWindow::tr("translation, line %1: %2")
                                     .arg(finding.line)
                                     .arg(line(Side::Second, finding.line));
        default:
            return kLineIndent + line(finding.side, finding.line);
    }
}

// Each row ends with a line break, the last one too. The whole report is built in memory.
QString KeyReportText::all() const {
    QString text;
    for (std::uint64_t i = 0; i < m_report->rowCount(); ++i) {
        text += row(i) + QLatin1Char('\n');
    }
    return text;
}

QString FormatKeyReport(const LineBuffer& first, const LineBuffer& second) {
    // The buffers outlive the report made here, so it need not keep them.
    const std::shared_ptr<const LineBuffer> firstLines(std::shared_ptr<const LineBuffer>(), &first);
    // The aliasing constructor with an empty owner gives a pointer that can be used but never
    // deletes the buffer. That holds only as long as the report does not outlive this call; the
    // returned string is a copy.
    const std::shared_ptr<const LineBuffer> secondLines(std::shared_ptr<const LineBuffer>(), &second);
    return KeyReportText(PairReport::Build(firstLines, secondLines)).all();
}

KeyReportWindow::KeyReportWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_rows(new RowView(this)) {
    setObjectName(QStringLiteral("KeyReport"));
    setWindowTitle(tr("Key report"));
    m_rows->setObjectName(QStringLiteral("reportText"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeReport"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* translate = new QPushButton(tr("Translate…"), this);
    translate->setObjectName(QStringLiteral("translateReport"));
    translate->setToolTip(tr("Open the pair in the Translate window"));
    connect(translate, &QPushButton::clicked, this, &KeyReportWindow::translateRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(translate);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rows);
    layout->addLayout(buttons);
    resize(560, 420);
}

void KeyReportWindow::showReport(std::shared_ptr<const PairReport> report) {
    m_report = std::move(report);
    // The function holds its own KeyReportText and so its own share of the report: rows can still
    // be made from the old report after m_report is replaced, until setRows() installs the new
    // function.
    m_rows->setRows(m_report->rowCount(),
                    [text = KeyReportText(m_report)](std::uint64_t row) { return text.row(row); });
    show();
    // The window may already be open behind others, where show() alone would not bring it to the
    // front.
    raise();
    activateWindow();
}

// Gives an empty string until showReport() has been called.
QString KeyReportWindow::text() const {
    return m_report ? KeyReportText(m_report).all() : QString();
}

}  // namespace lexmeld::ui
