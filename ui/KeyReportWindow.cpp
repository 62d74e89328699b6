#include "ui/KeyReportWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "combine/KeyReport.h"
#include "combine/LineBuffer.h"
#include "quality/BufferCheck.h"
#include "ui/DisplayDecoder.h"

namespace lexmeld::ui {

namespace {

using quality::Check;
using quality::Finding;
using quality::Side;

/// What the report shows lines and keys with: each source's lines and the code page its checks read.
struct Sources {
    const LineBuffer& first;
    const LineBuffer& second;
    DisplayDecoder firstDecoder;
    DisplayDecoder secondDecoder;

    const LineBuffer& lines(Side side) const { return side == Side::First ? first : second; }
    const DisplayDecoder& decoder(Side side) const { return side == Side::First ? firstDecoder : secondDecoder; }
    /// The 1-based line of a source as it reads.
    QString line(Side side, std::size_t number) const {
        return number >= 1 && number <= lines(side).count() ? decoder(side).decode(lines(side).line(number - 1))
                                                            : QString();
    }
};

QString shownKey(const std::string& key, const DisplayDecoder& decoder) {
    return QStringLiteral("{%1}").arg(decoder.decode(key));
}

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
            return QStringLiteral("%1: %2").arg(QString::fromLatin1(quality::CheckName(check))).arg(count);
    }
}

/// What a finding says. A key one source lacks always says the same, so it is said in the window's
/// language; the other checks describe what they found in the check library's own words.
QString findingMessage(const Finding& finding) {
    switch (finding.check) {
        case Check::Untranslated:
            return KeyReportWindow::tr("no line of the translation has this key");
        case Check::Obsolete:
            return KeyReportWindow::tr("no line of the original has this key");
        default:
            return QString::fromUtf8(finding.message);
    }
}

/// "    {KEY} (first source, line N): message", then the line, or the lines of both sources.
void appendFinding(QString& out, const Finding& finding, const Sources& sources) {
    out += QStringLiteral("    ") + shownKey(finding.key, sources.decoder(finding.side)) + QStringLiteral(" (") +
           KeyReportWindow::tr("%1, line %2").arg(sourceName(finding.side)).arg(finding.line) +
           QStringLiteral("): ") + findingMessage(finding) + QLatin1Char('\n');
    if (finding.otherLine != 0) {
        out += KeyReportWindow::tr("        original, line %1: %2\n")
                   .arg(finding.otherLine)
                   .arg(sources.line(Side::First, finding.otherLine));
        out += KeyReportWindow::tr("        translation, line %1: %2\n")
                   .arg(finding.line)
                   .arg(sources.line(Side::Second, finding.line));
    } else {
        out += QStringLiteral("        ") + sources.line(finding.side, finding.line) + QLatin1Char('\n');
    }
}

void appendDuplicates(QString& out, const KeyReport& report, const Sources& sources) {
    for (const DuplicateKey& duplicate : report.duplicates) {
        const Side side = duplicate.source == 1 ? Side::First : Side::Second;
        out += KeyReportWindow::tr("    %1, %2: lines %3 (line %4 is used)\n")
                   .arg(sourceName(side), shownKey(duplicate.key, sources.decoder(side)), lineList(duplicate.lines),
                        QString::number(duplicate.winner));
        for (const std::size_t line : duplicate.lines) {
            out += KeyReportWindow::tr("        line %1: %2\n").arg(line).arg(sources.line(side, line));
        }
    }
}

}  // namespace

QString FormatKeyReport(const LineBuffer& first, const LineBuffer& second) {
    const KeyReport report = BuildKeyReport(first, second);
    const quality::BufferFindings found = quality::CheckBuffers(first, second, quality::CheckSet::all());
    const Sources sources{first, second, DisplayDecoder(found.first.codePage), DisplayDecoder(found.second.codePage)};

    std::vector<std::vector<const Finding*>> byCheck(quality::kCheckCount);
    for (const Finding& finding : found.findings) {
        byCheck[static_cast<std::size_t>(finding.check)].push_back(&finding);
    }
    QString out =
        KeyReportWindow::tr("Message lines of the first source with a partner: %1\n\n").arg(report.paired);
    for (const Check check : quality::CheckSet::all().list()) {
        const std::vector<const Finding*>& findings = byCheck[static_cast<std::size_t>(check)];
        if (check == Check::Duplicate) {
            out += heading(check, report.duplicates.size()) + QLatin1Char('\n');
            appendDuplicates(out, report, sources);
            out += QLatin1Char('\n');
            continue;
        }
        if (findings.empty() && check != Check::Untranslated && check != Check::Obsolete) {
            continue;
        }
        out += heading(check, findings.size()) + QLatin1Char('\n');
        for (const Finding* finding : findings) {
            appendFinding(out, *finding, sources);
        }
        out += QLatin1Char('\n');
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
    resize(560, 420);
}

void KeyReportWindow::showReport(const LineBuffer& first, const LineBuffer& second) {
    m_text->setPlainText(FormatKeyReport(first, second));
    show();
    raise();
    activateWindow();
}

QString KeyReportWindow::text() const {
    return m_text->toPlainText();
}

}  // namespace lexmeld::ui
