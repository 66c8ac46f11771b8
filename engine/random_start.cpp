/*
 * Reads and writes the start ranges held in the state, and draws starting weights and thresholds
 * from them. RandomStartValue maps one draw linearly onto the range and then applies the sign
 * rule. RandomizeWeights and RandomizeThresholds each reseed the source first, so each set of
 * starts begins a new sequence.
 */
#include "random_start.h"

namespace talverwick {

StartRange WeightStartOf(const NetworkState& state) {
    // Sign views the state's WeightSign string, so the range stays valid only while that string is
    // unchanged.
    return {state.MinStartWeight, state.MaxStartWeight, state.WeightSign};
}

void SetWeightStart(NetworkState& state, const StartRange& range) {
    state.MinStartWeight = range.Min;
    state.MaxStartWeight = range.Max;
    state.WeightSign = range.Sign;
}

StartRange ThresholdStartOf(const NetworkState& state) {
    return {state.MinStartThreshold, state.MaxStartThreshold, state.ThresholdSign};
}

void SetThresholdStart(NetworkState& state, const StartRange& range) {
    state.MinStartThreshold = range.Min;
    state.MaxStartThreshold = range.Max;
    state.ThresholdSign = range.Sign;
}

double RandomStartValue(double max, double min, std::string_view sign, RandomSource& random) {
    const double r = random.Next();
    // Example: max 0.1, min 0 and r 0.5 give v = 0.05; because r < 1, v never reaches max when max
    // > min.
    double v = (max - min) * r + min;
    if (sign == kSignBoth) {
        const double r1 = random.Next();
        // a and b each lie in 1..1000; v is negated only when a exceeds b, and a tie keeps the
        // sign of v.
        const auto a = static_cast<int>(r1 * 1000.0 + 1.0);
        const double r2 = random.Next();
        const auto b = static_cast<int>(r2 * 1000.0 + 1.0);
        if (a > b) {
            v = v * -1.0;
        }
    } else if (sign == kSignNeg) {
        // Zero is left as it is under both the "Neg" and the "Pos" rule.
        if (v > 0.0) {
            v = v * -1.0;
        }
    } else if (sign == kSignPos) {
        if (v < 0.0) {
            v = v * -1.0;
        }
    }
    // A sign text that matches none of the three modes leaves v as drawn, of whatever sign min and
    // max give.
    return v;
}

void RandomizeWeights(NetworkState& state, RandomSource& random) {
    // Reseeding here gives the weights a sequence of their own, apart from the thresholds' draws.
    random.Reseed();
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
            state.Weights(i, j).Weight = RandomStartValue(
                state.MaxStartWeight, state.MinStartWeight, state.WeightSign, random);
        }
    }
}

void RandomizeThresholds(NetworkState& state, RandomSource& random) {
    random.Reseed();
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        // Row 0 of OutputUnits is never drawn; units count from 1.
        state.OutputUnits[static_cast<std::size_t>(j)].Threshold = RandomStartValue(
            state.MaxStartThreshold, state.MinStartThreshold, state.ThresholdSign, random);
    }
}

} // namespace talverwick
