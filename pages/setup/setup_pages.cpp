/*
 * Registers a factory for each of the four setup pages with the app, under each page class's kId.
 */
#include "setup_pages.h"

#include "bias_start.h"
#include "load_file.h"
#include "perceptron.h"
#include "trainer_app.h"
#include "weight_start.h"

namespace talverwick {

namespace {

// P needs a static kId and a constructor taking TrainerApp&; each call of the factory returns a
// new P.
template <class P> void Register(TrainerApp& app) {
    app.RegisterPage(P::kId, [](TrainerApp& owner) -> TrainerPage* { return new P(owner); });
}

} // namespace

void RegisterSetupPages(TrainerApp& app) {
    Register<LoadFile>(app);
    Register<Perceptron>(app);
    Register<WeightStart>(app);
    Register<BiasStart>(app);
}

} // namespace talverwick
