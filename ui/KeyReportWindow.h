#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace lexmeld {
struct KeyReport;
}

namespace lexmeld::ui {

class DisplayDecoder;

/// The key report as text: counts, then the untranslated and obsolete keys and the duplicated keys
/// with their line numbers, the keys shown through `decoder`.
QString FormatKeyReport(const KeyReport& report, const DisplayDecoder& decoder);

/// A small window that lists a key report. It only shows; it changes no buffer and no file.
class KeyReportWindow : public QWidget {
    Q_OBJECT

public:
    explicit KeyReportWindow(QWidget* parent = nullptr);

    void showReport(const KeyReport& report, const DisplayDecoder& decoder);
    QString text() const;

private:
    QPlainTextEdit* m_text;
};

}  // namespace lexmeld::ui
