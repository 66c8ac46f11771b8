/*
 * Sends a PrintDocument to the system's default printer or into a PDF file. Both paths end in
 * PaintOnPrinter, which names the job, starts a painter on the printer, lets the document paint
 * its pages and turns a failed start, a failed end or a printer error state into a reason phrase.
 * PrintOnDefault wraps such a reason in a PrintProblem together with the printer's name. SavePdf
 * only forwards to WritePdfFile, which first opens the target file itself to get a readable reason
 * when the file cannot be written.
 */
#include "print_seams.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace talverwick {
namespace {

// Paints the document on a printer that is set up; nothing when every page went out.
std::optional<QString> PaintOnPrinter(const PrintDocument& document, QPrinter& printer) {
    printer.setDocName(document.Title());
    QPainter painter;
    if (!painter.begin(&printer)) {
        return QStringLiteral("the print job could not be started");
    }
    document.Paint(painter, printer);
    const bool ended = painter.end();
    // A failed end, or an error state the printer entered while painting, both count as failure
    // even when painting began.
    if (!ended || printer.printerState() == QPrinter::Error) {
        return QStringLiteral("the printer reported an error");
    }
    return std::nullopt;
}

} // namespace

std::optional<PrintProblem> QtPrinter::PrintOnDefault(const PrintDocument& document) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null QPrinterInfo means no default printer exists, reported with an empty printer name.
    if (info.isNull()) {
        return PrintProblem{PrintProblem::Kind::NoPrinter, QString(),
                            QStringLiteral("no printer is installed")};
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) {
        return PrintProblem{PrintProblem::Kind::PrinterError, info.printerName(),
                            QStringLiteral("the printer cannot be used")};
    }
    if (const auto reason = PaintOnPrinter(document, printer)) {
        return PrintProblem{PrintProblem::Kind::PrinterError, info.printerName(), *reason};
    }
    return std::nullopt;
}

std::optional<QString> QtPrinter::SavePdf(const PrintDocument& document, const QString& path) {
    return WritePdfFile(document, path);
}

std::optional<QString> WritePdfFile(const PrintDocument& document, const QString& path) {
    {
        // QPrinter cannot say why a file cannot be written; opening it first can.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            return probe.errorString();
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return PaintOnPrinter(document, printer);
}

} // namespace talverwick
