// The response functions of the output units. They are defined here so that the optimised
// epoch inlines them: its only call left per unit is exp itself.
#pragma once

#include <cmath>

namespace talverwick {

// pi, formed as 4 * arctan(1); the Gaussian response and rule use this value.
inline double Pi() {
    return 4.0 * std::atan(1.0);
}

// Step function ("Binary"): 1 when x >= 0, else 0.
inline double StepActivation(double x) {
    return x >= 0.0 ? 1.0 : 0.0;
}

// Logistic sigmoid ("IntDev"): 1 / (1 + e^(-x)); 0 where e^(-x) leaves the double range (the
// limit of the logistic as x goes to minus infinity).
inline double LogisticActivation(double x) {
    const double e = std::exp(-x);
    return std::isinf(e) ? 0.0 : 1.0 / (1.0 + e);
}

// Gaussian ("Value"): e^((-pi) * x * x), 1 at x = 0.
inline double GaussianActivation(double x) {
    return std::exp(-Pi() * x * x);
}

} // namespace talverwick
