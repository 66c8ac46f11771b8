// The clipboard and the choice of a file to save, behind seams so tests can stand in.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QWidget;

namespace talverwick {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts a picture on the clipboard.
    virtual void SetImage(const QImage& image) = 0;
};

// The system clipboard.
class QtClipboard final : public Clipboard {
public:
    void SetImage(const QImage& image) override;
};

class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // Asks for the path of a PDF file to write, suggesting `suggestedPath`; nothing when the
    // user cancels. Asking before overwriting an existing file is part of the choice.
    virtual std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& title,
                                                 const QString& suggestedPath) = 0;
    // Asks for the path of a file to write, of the kinds `filters` lists ("Excel workbooks
    // (*.xlsx)", several separated by ";;"); a name typed without an extension gets
    // `defaultSuffix`.
    // Nothing when the user cancels; asking before overwriting is part of the choice.
    virtual std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& title,
                                                  const QString& suggestedPath,
                                                  const QString& filters,
                                                  const QString& defaultSuffix) = 0;
};

// Where a network file is saved to or opened from.
class NetworkFileChooser {
public:
    virtual ~NetworkFileChooser() = default;
    // Asks for the path to save a network file to, suggesting `suggestedPath`; nothing when
    // the user cancels. Asking before overwriting an existing file is part of the choice.
    virtual std::optional<QString> ChooseFileToSave(QWidget* parent,
                                                    const QString& suggestedPath) = 0;
    // Asks for a network file to open, starting in `folder`; nothing when the user cancels.
    virtual std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& folder) = 0;
};

// File dialogs for "*.tvn" files; a name typed without an extension gets ".tvn".
class QtNetworkFileChooser final : public NetworkFileChooser {
public:
    std::optional<QString> ChooseFileToSave(QWidget* parent, const QString& suggestedPath) override;
    std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& folder) override;
};

// A save-file dialog: for "*.pdf" files, adding ".pdf" to a name typed without it, or for the
// kinds of file the caller names.
class QtSaveFileChooser final : public SaveFileChooser {
public:
    std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& title,
                                         const QString& suggestedPath) override;
    std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& title,
                                          const QString& suggestedPath, const QString& filters,
                                          const QString& defaultSuffix) override;
};

} // namespace talverwick
