#include "ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <utility>

namespace lexmeld::ui {

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& title, const QString& folder,
                                           const QString& fileName, const QStringList& filters) {
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!fileName.isEmpty()) {
        dialog.selectFile(fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

namespace {

/// Asks whether to replace an existing file, as the save dialog's own question does.
bool AskToReplace(QWidget* parent, const QString& title, const QString& question) {
    return QMessageBox::warning(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

/// A save dialog that asks the caller's question, where there is one, in place of its own when the
/// chosen file exists. Answering no keeps the dialog open, as the dialog's own question does.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const QString& folder, Dialogs::ReplaceQuestion question)
        : QFileDialog(parent, QObject::tr("Save As"), folder), m_question(std::move(question)) {}

    /// The chosen file when the caller's question was asked about it and answered yes.
    const QString& answered() const { return m_answered; }

    void accept() override {
        const QStringList files = selectedFiles();
        const QString question = files.isEmpty() ? QString() : questionFor(files.constFirst());
        if (question.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        if (!AskToReplace(this, windowTitle(), question)) {
            return;
        }
        m_answered = files.constFirst();
        setOption(QFileDialog::DontConfirmOverwrite, true);
        QFileDialog::accept();
        setOption(QFileDialog::DontConfirmOverwrite, false);
    }

    /// The caller's question about replacing `chosen`; empty for a new file or the usual question.
    QString questionFor(const QString& chosen) const {
        return m_question && QFileInfo(chosen).isFile() ? m_question(chosen) : QString();
    }

private:
    Dialogs::ReplaceQuestion m_question;
    QString m_answered;
};

}  // namespace

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& folder, const QString& fileName,
                                           const QStringList& filters, const ReplaceQuestion& question) {
    QString start = folder;
    if (start.isEmpty()) {
        start = m_saveFolder.isEmpty() ? QDir::currentPath() : m_saveFolder;
    }
    SaveDialog dialog(parent, start, question);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setSizeGripEnabled(true);
    if (!fileName.isEmpty()) {
        dialog.selectFile(fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString chosen = dialog.selectedFiles().constFirst();
    // A dialog of the desktop's own asks its usual question and never this one.
    if (chosen != dialog.answered()) {
        const QString asked = dialog.questionFor(chosen);
        if (!asked.isEmpty() && !AskToReplace(parent, dialog.windowTitle(), asked)) {
            return std::nullopt;
        }
    }
    m_saveFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void QtDialogs::message(QWidget* parent, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Lexmeld"), text, QMessageBox::Ok, parent);
    // The reason is what the user needs to put things right, so it is shown, not kept behind a button.
    if (!detail.isEmpty()) {
        box.setInformativeText(detail);
    }
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Lexmeld"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (!detail.isEmpty()) {
        box.setInformativeText(detail);
    }
    return box.exec() == QMessageBox::Yes;
}

Dialogs::SaveChoice QtDialogs::askToSave(QWidget* parent, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Lexmeld"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    if (!detail.isEmpty()) {
        box.setInformativeText(detail);
    }
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        default:
            return SaveChoice::Cancel;
    }
}

}  // namespace lexmeld::ui
