#include "ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& folder, const QString& fileName,
                                           const QStringList& filters) {
    QString start = folder;
    if (start.isEmpty()) {
        start = m_saveFolder.isEmpty() ? QDir::currentPath() : m_saveFolder;
    }
    QFileDialog dialog(parent, QObject::tr("Save As"), start);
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
    const QString chosen = dialog.selectedFiles().constFirst();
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

}  // namespace lexmeld::ui
