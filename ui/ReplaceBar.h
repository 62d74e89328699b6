#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "ui/workspace/TextSearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmeld::ui {

class RowView;

/// The bar that replaces a text in the translations: what to find and what to put in its place, whole
/// words and matching case as options, and a preview that lists the entries the replacement will
/// change, each with its translation before and after, drawing only the rows in sight.
class ReplaceBar : public QWidget {
    Q_OBJECT

public:
    explicit ReplaceBar(QWidget* parent = nullptr);

    QString findText() const;
    QString replacement() const;
    SearchOptions options() const;
    /// Shows the entries found so far; `complete` once every entry was looked at.
    void setPreview(std::size_t count, std::function<QString(std::uint64_t)> row, bool complete);
    RowView* preview() const { return m_preview; }
    /// Puts the focus into the find field with its text selected.
    void focusFind();

signals:
    /// The text, the replacement or an option changed: the preview is out of date.
    void changed();
    void replaceAllRequested();
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_find;
    QLineEdit* m_replacement;
    QCheckBox* m_wholeWords;
    QCheckBox* m_matchCase;
    QPushButton* m_replaceAll;
    QPushButton* m_close;
    QLabel* m_count;
    RowView* m_preview;
};

}  // namespace lexmeld::ui
