// Random starting weights and thresholds.
#pragma once

#include <string_view>

#include "network_state.h"
#include "random_source.h"

namespace talverwick {

// A range of random starts: absolute values from Min to Max, and a sign mode ("Pos", "Neg" or
// "Both").
struct StartRange {
    double Min = 0.0;
    double Max = 0.0;
    std::string_view Sign = kSignBoth;

    friend bool operator==(const StartRange&, const StartRange&) = default;
};

// The ranges in force until the user sets others: weights 0 to 0.1 and thresholds 0 to 0,
// both of either sign.
inline constexpr StartRange kDefaultWeightStart{0.0, 0.1, kSignBoth};
inline constexpr StartRange kDefaultThresholdStart{0.0, 0.0, kSignBoth};

// The weight range in force (MinStartWeight, MaxStartWeight, WeightSign), and setting it.
// A range read from the state names the state's sign text: read it again after a change.
StartRange WeightStartOf(const NetworkState& state);
void SetWeightStart(NetworkState& state, const StartRange& range);
// The threshold range in force (MinStartThreshold, MaxStartThreshold, ThresholdSign), and
// setting it.
StartRange ThresholdStartOf(const NetworkState& state);
void SetThresholdStart(NetworkState& state, const StartRange& range);

// One starting value: v = (max - min) * r + min, then the sign rule of `sign` ("Both": two
// more draws, negative when the first is larger; "Neg": made negative; "Pos": made positive).
double RandomStartValue(double max, double min, std::string_view sign, RandomSource& random);

// Re-seeds, then draws every Weights(i, j) (inputs outer, outputs inner).
void RandomizeWeights(NetworkState& state, RandomSource& random);
// Re-seeds, then draws the Threshold of every output unit.
void RandomizeThresholds(NetworkState& state, RandomSource& random);

} // namespace talverwick
