#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "ui/DisplayDecoder.h"
#include "ui/workspace/PairReport.h"

namespace lexmeld {
class LineBuffer;
}

namespace lexmeld::ui {

class RowView;

/// The rows of a report as text: the summary, a group's heading with its count, a finding with its
/// key, source, line and message, or the line a finding is about (each source's line for a finding
/// about the texts of a key) as its source's code page reads it.
class KeyReportText {
public:
    explicit KeyReportText(std::shared_ptr<const PairReport> report);

    /// The text of row `row`, which must be below the report's row count.
    QString row(std::uint64_t row) const;
    /// Every row, each followed by a line feed.
    QString all() const;

private:
    const DisplayDecoder& decoder(Side side) const;
    QString line(Side side, std::size_t number) const;

    std::shared_ptr<const PairReport> m_report;
    DisplayDecoder m_first;
    DisplayDecoder m_second;
};

/// The whole report of two loaded sources as text, every row followed by a line feed.
QString FormatKeyReport(const LineBuffer& first, const LineBuffer& second);

/// A small window that lists a report, drawing only the rows in sight. It only shows; it changes no
/// buffer and no file.
class KeyReportWindow : public QWidget {
    Q_OBJECT

public:
    explicit KeyReportWindow(QWidget* parent = nullptr);

    void showReport(std::shared_ptr<const PairReport> report);
    const PairReport* report() const { return m_report.get(); }
    /// Every row of the report, as FormatKeyReport gives it.
    QString text() const;

signals:
    /// "Translate…" was pressed: the pair of the report is to be opened for translating.
    void translateRequested();

private:
    std::shared_ptr<const PairReport> m_report;
    RowView* m_rows;
};

}  // namespace lexmeld::ui
