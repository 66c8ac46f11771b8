// The clipboard and the choice of a file to save, behind seams so tests can stand in.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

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

// Test double: keeps every picture it was given.
class RecordingClipboard final : public Clipboard {
public:
    void SetImage(const QImage& image) override { images.push_back(image); }
    std::vector<QImage> images;
};

class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // Asks for the path of a PDF file to write, suggesting `suggestedPath`; nothing when the
    // user cancels. Asking before overwriting an existing file is part of the choice.
    virtual std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& title,
                                                 const QString& suggestedPath) = 0;
};

// A save-file dialog for "*.pdf" files that adds ".pdf" to a name typed without it.
class QtSaveFileChooser final : public SaveFileChooser {
public:
    std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& title,
                                         const QString& suggestedPath) override;
};

// Test double: answers the n-th question with answers[n] (nothing, like Cancel, past the end).
class ScriptedSaveFileChooser final : public SaveFileChooser {
public:
    std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& title,
                                         const QString& suggestedPath) override;
    struct Question {
        QString title;
        QString suggestedPath;
    };
    std::vector<Question> asked;
    std::vector<std::optional<QString>> answers;
};

} // namespace talverwick
