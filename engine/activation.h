// The three activation functions of the output units.
#pragma once

#include <cstdint>

#include "network_state.h"

namespace talverwick {

// Step function ("Binary"): 1 when x >= 0, else 0.
double StepActivation(double x);
// Logistic sigmoid ("IntDev"): 1 / (1 + e^(-x)); 0 where e^(-x) leaves the double range.
double LogisticActivation(double x);
// Gaussian ("Value"): e^((-pi) * x * x), 1 at x = 0.
double GaussianActivation(double x);

// pi as the old program formed it, 4 * arctan(1).
double Pi();

// Applies output unit j's activation function to its NetInput and stores Activation. A unit
// whose ActivationType is none of "Binary", "IntDev", "Value" keeps its Activation.
void ComputeActivation(NetworkState& state, std::int32_t j);

} // namespace talverwick
