// The analysis pages: the hub after training (TestPerceptron), the probe page, the results
// page, the SSE graph page and the generalization page.
#pragma once

#include "analysis_services.h"

namespace talverwick {

class TrainerApp;

// Registers the five pages with the application, with the real printer, clipboard, file
// dialog and clock.
void RegisterAnalysisPages(TrainerApp& app);

// The same with the given seams (tests pass doubles). The services live as long as `app`;
// the returned reference stays valid that long.
AnalysisServices& RegisterAnalysisPages(TrainerApp& app, AnalysisServices services);

} // namespace talverwick
