// The analysis pages: the hub after training (TestPerceptron), the probe page, the results
// page, the SSE graph page and the generalization page.
#pragma once

namespace talverwick {

class TrainerApp;

// Tells `app` how to create the five pages. They reach the printer, the clipboard, the file
// dialog and the clock through the application's seams.
void RegisterAnalysisPages(TrainerApp& app);

} // namespace talverwick
