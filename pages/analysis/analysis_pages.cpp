/*
 * Registers a factory for each of the five analysis pages under that page's kId; each factory
 * creates its page on the heap, handing it the owning application.
 */
#include "analysis_pages.h"

#include "generalize.h"
#include "plot_sse_data.h"
#include "probe_network.h"
#include "save_results.h"
#include "test_perceptron.h"
#include "trainer_app.h"

namespace talverwick {

namespace {

template <class P> void Register(TrainerApp& app) {
    app.RegisterPage(P::kId, [](TrainerApp& owner) -> TrainerPage* { return new P(owner); });
}

} // namespace

void RegisterAnalysisPages(TrainerApp& app) {
    Register<TestPerceptron>(app);
    Register<ProbeNetwork>(app);
    Register<SaveResults>(app);
    Register<PlotSSEdata>(app);
    Register<Generalize>(app);
}

} // namespace talverwick
