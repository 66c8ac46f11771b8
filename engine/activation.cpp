/*
 * Computes an output unit's activation from its net input with the response its type selects:
 * step, logistic or Gaussian.
 */
#include "activation.h"

#include <cmath>

namespace talverwick {

double StepActivation(double x) {
    return x >= 0.0 ? 1.0 : 0.0;
}

double LogisticActivation(double x) {
    const double e = std::exp(-x);
    // For x below about -709, exp(-x) is infinite, and the result is then 0.
    if (std::isinf(e)) {
        return 0.0; // the limit of the logistic as x goes to minus infinity
    }
    return 1.0 / (1.0 + e);
}

double Pi() {
    return 4.0 * std::atan(1.0);
}

double GaussianActivation(double x) {
    return std::exp(-Pi() * x * x);
}

// A unit whose type is none of the three keeps its previous activation.
void ComputeActivation(NetworkState& state, std::int32_t j) {
    UnitRecord& unit = state.OutputUnits[static_cast<std::size_t>(j)];
    if (unit.ActivationType == kTypeBinary) {
        unit.Activation = StepActivation(unit.NetInput);
    } else if (unit.ActivationType == kTypeIntDev) {
        unit.Activation = LogisticActivation(unit.NetInput);
    } else if (unit.ActivationType == kTypeValue) {
        unit.Activation = GaussianActivation(unit.NetInput);
    }
}

} // namespace talverwick
