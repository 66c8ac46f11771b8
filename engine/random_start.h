// Random starting weights and thresholds.
#pragma once

#include <string_view>

#include "network_state.h"
#include "random_source.h"

namespace talverwick {

// One starting value: v = (max - min) * r + min, then the sign rule of `sign` ("Both": two
// more draws, negative when the first is larger; "Neg": made negative; "Pos": made positive).
double RandomStartValue(double max, double min, std::string_view sign, RandomSource& random);

// Re-seeds, then draws every Weights(i, j) (inputs outer, outputs inner).
void RandomizeWeights(NetworkState& state, RandomSource& random);
// Re-seeds, then draws the Threshold of every output unit.
void RandomizeThresholds(NetworkState& state, RandomSource& random);

} // namespace talverwick
