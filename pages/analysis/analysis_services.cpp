/*
 * Builds the service set from the real printer, system clipboard, PDF save dialog and system
 * clock, each owned by the returned value.
 */
#include "analysis_services.h"

namespace talverwick {

AnalysisServices AnalysisServices::Real() {
    AnalysisServices services;
    services.printer = std::make_unique<QtPrinter>();
    services.clipboard = std::make_unique<QtClipboard>();
    services.pdfFiles = std::make_unique<QtSaveFileChooser>();
    services.clock = std::make_unique<SystemClock>();
    return services;
}

} // namespace talverwick
