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
    return ChooseSaveFile(parent, title, suggestedPath, QStringLiteral("PDF files (*.pdf)"),
                          QStringLiteral("pdf"));
}

std::optional<QString> QtSaveFileChooser::ChooseSaveFile(QWidget* parent, const QString& title,
                                                         const QString& suggestedPath,
                                                         const QString& filters,
                                                         const QString& defaultSuffix) {
    QFileDialog dialog(parent, title, suggestedPath, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

} // namespace talverwick
