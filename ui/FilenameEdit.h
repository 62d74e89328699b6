#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QLineEdit;
class QToolButton;

namespace lexmeld::ui {

class Dialogs;

/// A file-name field: a line edit with a browse button that opens a "Browse" dialog, also reached from
/// the keyboard with browseKey(). A file dropped on it from a file manager puts its path into the field.
/// Its tooltip shows the text set with setToolTip(), then the browse key and the keys of the actions
/// added to its context menu.
///
/// Browsing opens in the folder of the file named in the field, with that name preset, when that
/// folder exists; while the field is empty, in the folder of the file its partner field names, when
/// that folder exists; otherwise in the folder of the file chosen last ("." before any choice). When the
/// dialog closes, afterDialog() comes first, while the field still holds the previous name; a chosen
/// name then goes into the field, raising changed() if it differs.
class FilenameEdit : public QWidget {
    Q_OBJECT

public:
    /// The key that opens the browse dialog while the line edit has the focus.
    static QKeySequence browseKey();

    FilenameEdit(Dialogs& dialogs, QStringList filters, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_browse; }
    /// The tooltip as the field shows it.
    QString shownToolTip() const;
    /// The line edit's, with room for the browse button: for a layout (the main window places the
    /// field itself).
    QSize sizeHint() const override;
    /// The field whose file's folder browsing starts in while this field is empty.
    void setPartner(const FilenameEdit* partner) { m_partner = partner; }
    /// Adds `action` at the end of the line edit's context menu, and its key to the tooltip.
    void addContextAction(QAction* action);

public slots:
    void browse();

signals:
    /// The text changed, by typing, a drop or the browse dialog.
    void changed();
    /// The line edit received the input focus from another control.
    void entered();
    /// The browse dialog closed, accepted or not.
    void afterDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Dialogs& m_dialogs;
    QStringList m_filters;
    QString m_lastChosenFolder = QStringLiteral(".");
    const FilenameEdit* m_partner = nullptr;
    QList<QAction*> m_contextActions;
    QLineEdit* m_edit;
    QToolButton* m_browse;
};

}  // namespace lexmeld::ui
