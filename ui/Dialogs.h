#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace lexmeld::ui {

/// The modal dialogs the windows use. The program shows the toolkit's own (QtDialogs); tests answer
/// them from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// An open-file dialog titled `title`, opened in `folder` with `fileName` preset; the file the user
    /// picked, or nothing when the dialog was cancelled. `filters` are Qt name filters.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                            const QString& fileName, const QStringList& filters) = 0;

    /// The question to ask before the existing file `chosen` is replaced, in place of the dialog's
    /// usual one; empty for the usual one.
    using ReplaceQuestion = std::function<QString(const QString& chosen)>;

    /// A save-file dialog opened in `folder` (when empty: where the last one was accepted, or the
    /// current folder) proposing `fileName`, asking before an existing file is replaced (what
    /// `question` gives for it, when it gives a text) and adding no suffix; the chosen name, or
    /// nothing when the dialog was cancelled.
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& folder, const QString& fileName,
                                            const QStringList& filters, const ReplaceQuestion& question) = 0;

    /// A plain message box captioned "Lexmeld" with an OK button; a non-empty `detail` is shown in
    /// the box under the text.
    virtual void message(QWidget* parent, const QString& text, const QString& detail) = 0;

    /// A message box captioned "Lexmeld" asking `text`, with `detail` under it, and the buttons Yes
    /// and No; No is the default, and closing the box answers No too. True for Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& detail) = 0;

    /// What to do with unsaved changes.
    enum class SaveChoice { Save, Discard, Cancel };
    /// A message box captioned "Lexmeld" asking `text`, with `detail` under it, and the buttons Save,
    /// Discard and Cancel; Save is the default, and closing the box answers Cancel.
    virtual SaveChoice askToSave(QWidget* parent, const QString& text, const QString& detail) = 0;
};

/// Dialogs shown with QFileDialog and QMessageBox.
class QtDialogs : public Dialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& fileName, const QStringList& filters) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& folder, const QString& fileName,
                                    const QStringList& filters, const ReplaceQuestion& question) override;
    void message(QWidget* parent, const QString& text, const QString& detail) override;
    bool question(QWidget* parent, const QString& text, const QString& detail) override;
    SaveChoice askToSave(QWidget* parent, const QString& text, const QString& detail) override;

private:
    QString m_saveFolder;
};

}  // namespace lexmeld::ui
