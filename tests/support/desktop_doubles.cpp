/*
 * Test doubles for the file-choosing seams and the printer seam. Each scripted chooser first
 * records the question it was asked. It then answers with the scripted entry at that question's
 * index, or with nothing (as if cancelled) once the script is used up. The printer reports a
 * missing printer, then a set failure, in that order. Only then does it paint the document and
 * record the job.
 */
#include "desktop_doubles.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace talverwick {

std::optional<QString> ScriptedSaveFileChooser::ChoosePdfFile(QWidget*, const QString& title,
                                                              const QString& suggestedPath) {
    // Filters stay empty, so a PDF question can be told apart from a general save question in
    // asked.
    asked.push_back({title, suggestedPath, {}});
    // The new question's index is the count minus one: the third question gets answers[2], or
    // nothing when answers holds fewer than three entries.
    const std::size_t index = asked.size() - 1;
    return index < answers.size() ? answers[index] : std::nullopt;
}

std::optional<QString> ScriptedSaveFileChooser::ChooseSaveFile(QWidget*, const QString& title,
                                                               const QString& suggestedPath,
                                                               const QString& filters,
                                                               const QString&) {
    // This shares asked and answers with ChoosePdfFile, so both kinds of question draw from one
    // sequence: a PDF question followed by a save question uses answers[0] and then answers[1].
    asked.push_back({title, suggestedPath, filters});
    const std::size_t index = asked.size() - 1;
    return index < answers.size() ? answers[index] : std::nullopt;
}

std::optional<PrintProblem> RecordingPrinter::PrintOnDefault(const PrintDocument& document) {
    // The printer's presence is checked before failure, so NoPrinter wins when both are set.
    if (!hasPrinter) {
        return PrintProblem{PrintProblem::Kind::NoPrinter, QString(),
                            QStringLiteral("no printer is installed")};
    }
    if (!failure.isEmpty()) {
        return PrintProblem{PrintProblem::Kind::PrinterError, QStringLiteral("Test Printer"),
                            failure};
    }
    // Painting into an in-memory PDF gives the page count that Paint returns, without writing any
    // file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    const int pages = document.Paint(painter, writer);
    painter.end();
    // A job is recorded only when printing got past both problem checks.
    printed.push_back({document.Title(), document.Text(), pages});
    return std::nullopt;
}

std::optional<QString> RecordingPrinter::SavePdf(const PrintDocument& document,
                                                 const QString& path) {
    // The path is recorded before writing, so it is kept even when WritePdfFile reports an error.
    pdfFiles.push_back(path);
    return WritePdfFile(document, path);
}

std::optional<QString> ScriptedNetworkFileChooser::ChooseFileToSave(QWidget*,
                                                                    const QString& suggestedPath) {
    // Save questions are counted apart from open questions, each against its own answer list.
    suggested.push_back(suggestedPath);
    const std::size_t index = suggested.size() - 1;
    return index < saveAnswers.size() ? saveAnswers[index] : std::nullopt;
}

std::optional<QString> ScriptedNetworkFileChooser::ChooseFileToOpen(QWidget*,
                                                                    const QString& folder) {
    folders.push_back(folder);
    const std::size_t index = folders.size() - 1;
    return index < openAnswers.size() ? openAnswers[index] : std::nullopt;
}

} // namespace talverwick
