/*
 * Runs the forward pass and the one-layer learning step of the network held in NetworkState.
 * PresentPattern copies one pattern into the input units and forms each output's net input,
 * activation, error and target. PatternSse and CountHits then read those errors, and LearnUnit
 * turns them into weight and threshold changes through a row of kLearningRules, so it must follow
 * PresentPattern for the same pattern. ShufflePatternOrder fills PatternOrder for an epoch, and
 * StartingSse presents every pattern without learning. Every unit, input and pattern number here
 * runs from 1, so slot 0 of each array is never touched.
 */
#include "learning.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace talverwick {

namespace {
// Turns a 1-based unit, input or pattern number into a vector index without shifting it, so index
// 0 stays unused.
std::size_t Index(std::int32_t k) {
    return static_cast<std::size_t>(k);
}
} // namespace

void SetOutputTypes(NetworkState& state, std::string_view activationType, std::string_view label) {
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        UnitRecord& unit = state.OutputUnits[Index(j)];
        // Comparing first keeps the per-epoch call from copying strings.
        if (unit.ActivationType != activationType) {
            unit.ActivationType = activationType;
        }
        if (unit.UnitLabel != label) {
            unit.UnitLabel = label;
        }
    }
}

void ComputeActivation(NetworkState& state, std::int32_t j) {
    UnitRecord& unit = state.OutputUnits[Index(j)];
    // The row is chosen by the unit's own activation type, not by the rule in force.
    const std::size_t r = UnitTypeIndex(unit.ActivationType);
    if (r != kNoRule) {
        unit.Activation = kLearningRules[r].Activation(unit.NetInput);
    }
}

void PresentPattern(NetworkState& state, std::int32_t p) {
    const double* x = state.InputPatterns.Row(p);
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        state.InputUnits[Index(i)].Activation = x[i];
    }
    // NetInput still holds the previous pattern's sum, so it is reset before the new sum starts.
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        state.OutputUnits[Index(j)].NetInput = 0.0;
    }
    // Inputs form the outer loop, and each term is added as x_i * w_ij + net_j. With two inputs,
    // net_j = (0 + x_1*w_1j), then x_2*w_2j + net_j, and only after all inputs theta_j + net_j.
    // Another order could round differently.
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        const double xi = state.InputUnits[Index(i)].Activation;
        for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
            UnitRecord& unit = state.OutputUnits[Index(j)];
            unit.NetInput = xi * state.Weights(i, j).Weight + unit.NetInput;
        }
    }
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        UnitRecord& unit = state.OutputUnits[Index(j)];
        unit.NetInput = unit.Threshold + unit.NetInput;
    }
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        // The error must come from the activation just computed, so ComputeActivation runs first.
        ComputeActivation(state, j);
        UnitRecord& unit = state.OutputUnits[Index(j)];
        const double desired = state.DesiredOutputs(p, j);
        unit.Error = desired - unit.Activation;
        unit.Desired = desired;
    }
}

// Reads the errors left by the last PresentPattern; nothing is recomputed.
double PatternSse(const NetworkState& state) {
    double sse = 0.0;
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        const double e = state.OutputUnits[Index(j)].Error;
        sse = sse + e * e;
    }
    return sse;
}

std::int32_t CountHits(const NetworkState& state) {
    std::int32_t hits = 0;
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        const double e = state.OutputUnits[Index(j)].Error;
        // With HitCriterion 0.01, an error of 0.05 (square 0.0025) is a hit and an error of -0.2
        // (square 0.04) is not.
        if (e * e < state.HitCriterion) {
            ++hits;
        }
    }
    return hits;
}

namespace {

// Applies w_ij = c * x_i + w_ij for every input, then theta_j = c + theta_j unless thresholds
// are frozen. Every rule has this shape once its factor c is formed left to right. Stops at
// the first value that would not be finite and reports false.
bool ApplyUnitChange(NetworkState& state, std::int32_t j, double c) {
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        double& w = state.Weights(i, j).Weight;
        const double updated = c * state.InputUnits[Index(i)].Activation + w;
        // Weights changed earlier in this loop keep their new values, and the threshold is left as
        // it was.
        if (!std::isfinite(updated)) {
            return false;
        }
        w = updated;
    }
    if (!state.FreezeThresholds) {
        double& theta = state.OutputUnits[Index(j)].Threshold;
        const double updated = c + theta;
        if (!std::isfinite(updated)) {
            return false;
        }
        theta = updated;
    }
    return true;
}

} // namespace

bool LearnUnit(NetworkState& state, std::int32_t j, const LearningRule& rule) {
    const UnitRecord& unit = state.OutputUnits[Index(j)];
    // The factor is formed once from these four values, before ApplyUnitChange alters any weight
    // or the threshold.
    const UnitStep step{unit.NetInput, unit.Activation, unit.Error, unit.Desired};
    return ApplyUnitChange(state, j, rule.Factor(state.LearningRate, step));
}

bool DeltaRuleUpdate(NetworkState& state, std::int32_t j) {
    // kRuleDelta, kRuleGradient and kRuleOrvane each name a row of kLearningRules, so these
    // lookups always find a rule.
    return LearnUnit(state, j, *FindLearningRule(kRuleDelta));
}

bool SigmoidGradientUpdate(NetworkState& state, std::int32_t j) {
    return LearnUnit(state, j, *FindLearningRule(kRuleGradient));
}

bool GaussianGradientUpdate(NetworkState& state, std::int32_t j) {
    return LearnUnit(state, j, *FindLearningRule(kRuleOrvane));
}

void ShufflePatternOrder(NetworkState& state, RandomSource& random) {
    const std::int32_t patterns = state.NumPatterns;
    for (std::int32_t q = 1; q <= patterns; ++q) {
        state.PatternOrder[Index(q)] = q;
    }
    // With RandomizeOrder off, the epoch presents the patterns in file order 1..P.
    if (!state.RandomizeOrder) {
        return;
    }
    const std::int32_t last = patterns - 1;
    // Slot k takes a pattern drawn from slots k..P. The loop stops at P-1 because the last slot
    // has only itself left.
    for (std::int32_t k = 1; k <= last; ++k) {
        const double r = random.Next();
        // Example with P = 4, k = 1 and r = 0.6: 0.6 * 4 + 1 = 3.4, which truncates to m = 3.
        const double position = r * static_cast<double>(patterns - k + 1) + static_cast<double>(k);
        // The clamp keeps m within k..P even if r * (P-k+1) + k reaches P+1.
        const auto m = std::clamp(static_cast<std::int32_t>(position), k, patterns);
        std::swap(state.PatternOrder[Index(k)], state.PatternOrder[Index(m)]);
    }
}

double StartingSse(NetworkState& state) {
    double sse = 0.0;
    // Patterns are taken in file order whatever PatternOrder holds, and no weight changes.
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        PresentPattern(state, p);
        sse = sse + PatternSse(state);
    }
    return sse;
}

} // namespace talverwick
