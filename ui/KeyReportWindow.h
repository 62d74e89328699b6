#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace lexmeld {
class LineBuffer;
}

namespace lexmeld::ui {

/// The report of two loaded sources as text: how many message lines of the first have a partner,
/// then the findings of every check that found something, grouped by check with its count. The
/// untranslated, obsolete and duplicate keys are always listed. Each finding names its line and
/// shows the line as its source's code page reads it; a finding about the texts of a key shows both.
QString FormatKeyReport(const LineBuffer& first, const LineBuffer& second);

/// A small window that lists the report of two sources. It only shows; it changes no buffer and no file.
class KeyReportWindow : public QWidget {
    Q_OBJECT

public:
    explicit KeyReportWindow(QWidget* parent = nullptr);

    void showReport(const LineBuffer& first, const LineBuffer& second);
    QString text() const;

private:
    QPlainTextEdit* m_text;
};

}  // namespace lexmeld::ui
