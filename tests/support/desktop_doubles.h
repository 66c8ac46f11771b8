// Test doubles for the printer, clipboard and save-file seams.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

#include "desktop_seams.h"
#include "print_seams.h"

namespace talverwick {

// Keeps every picture it was given.
class RecordingClipboard final : public Clipboard {
public:
    void SetImage(const QImage& image) override { images.push_back(image); }
    std::vector<QImage> images;
};

// Answers the n-th question with answers[n] (nothing, like Cancel, past the end).
class ScriptedSaveFileChooser final : public SaveFileChooser {
public:
    std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& title,
                                         const QString& suggestedPath) override;
    std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& title,
                                          const QString& suggestedPath, const QString& filters,
                                          const QString& defaultSuffix) override;
    struct Question {
        QString title;
        QString suggestedPath;
        QString filters; // empty for a PDF file
    };
    std::vector<Question> asked;
    std::vector<std::optional<QString>> answers;
};

// Answers the n-th save question with saveAnswers[n] and the n-th open question with
// openAnswers[n] (nothing, like Cancel, past the end).
class ScriptedNetworkFileChooser final : public NetworkFileChooser {
public:
    std::optional<QString> ChooseFileToSave(QWidget* parent, const QString& suggestedPath) override;
    std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& folder) override;
    std::vector<QString> suggested; // the path each save question suggested
    std::vector<QString> folders;   // the folder each open question started in
    std::vector<std::optional<QString>> saveAnswers;
    std::vector<std::optional<QString>> openAnswers;
};

// A printer that is present, missing or failing. Printed documents are painted into an
// in-memory PDF so their page count is known; PDF files are really written.
class RecordingPrinter final : public Printer {
public:
    std::optional<PrintProblem> PrintOnDefault(const PrintDocument& document) override;
    std::optional<QString> SavePdf(const PrintDocument& document, const QString& path) override;

    struct Job {
        QString title;
        QString text;
        int pages = 0;
    };
    bool hasPrinter = true;
    QString failure; // when not empty, the printer reports this error
    std::vector<Job> printed;
    std::vector<QString> pdfFiles;
};

} // namespace talverwick
