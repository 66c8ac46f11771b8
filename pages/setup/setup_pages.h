// The setup pages: the load page, the training setup page and the two range pages.
#pragma once

namespace talverwick {

class TrainerApp;

// Tells `app` how to create LoadFile, Perceptron, WeightStart and BiasStart.
void RegisterSetupPages(TrainerApp& app);

} // namespace talverwick
