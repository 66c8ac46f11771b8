/*
 * Prints a document on the default printer and, when that fails, asks the user whether to save it
 * as a PDF instead. A yes opens a file chooser in the proposed save folder, starting from the
 * suggested name, and has the printer service write the PDF there. Every failure along the way
 * ends in a message box, except a declined offer or a cancelled chooser. PrintOrSavePdf returns
 * true only when the document was printed or the PDF was written.
 */
#include "print_flow.h"

#include <QDir>

#include "page_parts.h"
#include "save_folder.h"
#include "trainer_app.h"

namespace talverwick {
namespace {

const QString kOfferPdf = QStringLiteral("Do you want to save the pages as a PDF file instead?");

QString ProblemText(const PrintProblem& problem, const PrintDocument& document) {
    // With no printer installed the text names only the document. Any other failure also names the
    // printer and the reason it gave.
    if (problem.kind == PrintProblem::Kind::NoPrinter) {
        return QStringLiteral("\"%1\" cannot be printed: no printer is installed.")
            .arg(document.Title());
    }
    return QStringLiteral("\"%1\" could not be printed on the printer \"%2\": %3.")
        .arg(document.Title(), problem.printerName, problem.reason);
}

bool OfferPdf(TrainerApp& app, QWidget* parent, const PrintProblem& problem,
              const PrintDocument& document) {
    const MessageAnswer answer =
        app.Message(parent, {MessageIcon::Exclamation, MessageButtons::YesNo, MessageAnswer::Yes,
                             ProgramTitle(), ProblemText(problem, document) + "\r" + kOfferPdf});
    return answer == MessageAnswer::Yes;
}

bool SavePdf(TrainerApp& app, QWidget* parent, const PrintDocument& document,
             const QString& suggestedName) {
    Services& services = app.World();
    const std::optional<QString> path = services.pdfFiles->ChoosePdfFile(
        parent, QStringLiteral("Save As PDF"), QDir(ProposedSaveFolder()).filePath(suggestedName));
    // A cancelled or empty choice returns false without a message.
    if (!path || path->isEmpty()) {
        return false;
    }
    // The printer service returns a reason only on failure. That reason is shown with the native
    // form of the path.
    if (const auto reason = services.printer->SavePdf(document, *path)) {
        app.Message(parent,
                    {MessageIcon::Critical, MessageButtons::Ok, MessageAnswer::Ok, ProgramTitle(),
                     QStringLiteral("The PDF file \"%1\" could not be written: %2.")
                         .arg(QDir::toNativeSeparators(*path), *reason)});
        return false;
    }
    return true;
}

} // namespace

bool PrintOrSavePdf(TrainerApp& app, QWidget* parent, const PrintDocument& document,
                    const QString& suggestedName) {
    // An empty result means the document was printed, so no PDF is offered.
    const std::optional<PrintProblem> problem = app.World().printer->PrintOnDefault(document);
    if (!problem) {
        return true;
    }
    if (!OfferPdf(app, parent, *problem, document)) {
        return false;
    }
    return SavePdf(app, parent, document, suggestedName);
}

} // namespace talverwick
