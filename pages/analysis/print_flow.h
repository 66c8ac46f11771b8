// What "print" does on the analysis pages: the document goes to the default printer; when
// there is none, or it fails, the user is told so and offered the same pages as a PDF file.
#pragma once

#include <QString>

class QWidget;

namespace talverwick {

class TrainerApp;
class PrintDocument;

// Prints `document`; on failure says why and, on Yes, saves it as a PDF file under a name
// the user chooses (`suggestedName` in ProposedSaveFolder() to start with). True when the
// pages were printed or saved.
bool PrintOrSavePdf(TrainerApp& app, QWidget* parent, const PrintDocument& document,
                    const QString& suggestedName);

} // namespace talverwick
