// Printing behind a seam: a document knows how to paint its pages; a printer puts them on
// the system's default printer (no dialog) or into a PDF file.
#pragma once

#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace talverwick {

// Something to print.
class PrintDocument {
public:
    virtual ~PrintDocument() = default;
    // The name of the print job.
    virtual QString Title() const = 0;
    // The document's text as a reader would see it (empty for a picture).
    virtual QString Text() const = 0;
    // Paints every page on `device` through `painter`, which is active on it; (0, 0) is the
    // top left of the printable area. Returns the number of pages painted.
    virtual int Paint(QPainter& painter, QPagedPaintDevice& device) const = 0;
};

// Why the default printer printed nothing.
struct PrintProblem {
    enum class Kind { NoPrinter, PrinterError };
    Kind kind = Kind::NoPrinter;
    QString printerName; // empty when there is no printer
    QString reason;      // what went wrong, as a phrase
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints the document on the system's default printer; nothing when it was sent.
    virtual std::optional<PrintProblem> PrintOnDefault(const PrintDocument& document) = 0;
    // Writes the same pages into the PDF file `path`; nothing when written, else the reason.
    virtual std::optional<QString> SavePdf(const PrintDocument& document, const QString& path) = 0;
};

// The system's default printer through Qt PrintSupport.
class QtPrinter final : public Printer {
public:
    std::optional<PrintProblem> PrintOnDefault(const PrintDocument& document) override;
    std::optional<QString> SavePdf(const PrintDocument& document, const QString& path) override;
};

// Writes the document's pages into a PDF file.
std::optional<QString> WritePdfFile(const PrintDocument& document, const QString& path);

} // namespace talverwick
