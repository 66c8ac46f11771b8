// The seams of the analysis pages beyond the application's own: the printer, the clipboard,
// the choice of a PDF file and the report's clock.
#pragma once

#include <memory>

#include "desktop_seams.h"
#include "print_seams.h"
#include "report_clock.h"

namespace talverwick {

struct AnalysisServices {
    std::unique_ptr<Printer> printer;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<SaveFileChooser> pdfFiles;
    std::unique_ptr<Clock> clock;

    // The real implementations.
    static AnalysisServices Real();
};

} // namespace talverwick
