/*
 * Qt forms of the desktop seams: the system clipboard and modal QFileDialog save and open dialogs.
 * Each chooser builds a dialog, runs it with exec and returns the first selected path, or nothing
 * when the dialog is cancelled or selects no file. Network dialogs list only "*.tvn" files, and
 * save dialogs add the default suffix to a bare name.
 */
#include "desktop_seams.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

namespace talverwick {

void QtClipboard::SetImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

std::optional<QString> QtSaveFileChooser::ChoosePdfFile(QWidget* parent, const QString& title,
                                                        const QString& suggestedPath) {
    // The PDF choice is ChooseSaveFile with a fixed filter and the "pdf" suffix.
    return ChooseSaveFile(parent, title, suggestedPath, QStringLiteral("PDF files (*.pdf)"),
                          QStringLiteral("pdf"));
}

std::optional<QString> QtSaveFileChooser::ChooseSaveFile(QWidget* parent, const QString& title,
                                                         const QString& suggestedPath,
                                                         const QString& filters,
                                                         const QString& defaultSuffix) {
    // The suggested path is passed as the starting place and again through selectFile below, so
    // its name is filled in.
    QFileDialog dialog(parent, title, suggestedPath, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet; in AcceptSave mode the dialog asks before
    // overwriting an existing file unless told otherwise.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(suggestedPath);
    // An empty selection counts as a cancel, so first() is never called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

namespace {
// One filter shared by both network dialogs, so saving and opening list the same kind of file.
const QString kNetworkFiles = QStringLiteral("Network files (*.tvn)");
} // namespace

std::optional<QString> QtNetworkFileChooser::ChooseFileToSave(QWidget* parent,
                                                              const QString& suggestedPath) {
    QFileDialog dialog(parent, QStringLiteral("Save The Trained Network"), suggestedPath,
                       kNetworkFiles);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tvn"));
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

std::optional<QString> QtNetworkFileChooser::ChooseFileToOpen(QWidget* parent,
                                                              const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("Open A Saved Network"), folder, kNetworkFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that is there; no suffix is added when opening.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

} // namespace talverwick
