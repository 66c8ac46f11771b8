// A small network with chosen values for the analysis tests: two inputs, two step ("Binary")
// outputs, three patterns, a negative-zero threshold and a three-row error history.
//
// Responses: pattern 1 (0, 1) -> (1, 1); pattern 2 (1, 0) -> (1, 0); pattern 3 (1, 0.5) ->
// (1, 0). Desired: (0, 1), (1, 0), (1, 1); so the errors are (-1, 0), (0, 0), (0, 1), the
// SSE is 2 and, with a hit criterion of 0.01, there are 4 hits.
#pragma once

#include "network_state.h"

namespace talverwick::testing {

inline void FillFixedNetwork(NetworkState& state) {
    state.NumInputs = 2;
    state.NumOutputs = 2;
    state.NumPatterns = 3;
    state.TotalResponses = 6;
    state.InputPatterns = Table2D<double>(3, 2);
    state.DesiredOutputs = Table2D<double>(3, 2);
    const double inputs[3][2] = {{0, 1}, {1, 0}, {1, 0.5}};
    const double desired[3][2] = {{0, 1}, {1, 0}, {1, 1}};
    for (int p = 1; p <= 3; ++p) {
        for (int k = 1; k <= 2; ++k) {
            state.InputPatterns(p, k) = inputs[p - 1][k - 1];
            state.DesiredOutputs(p, k) = desired[p - 1][k - 1];
        }
    }
    state.PatternOrder = {0, 1, 2, 3};
    state.TrainingFileName = "fixed.net";
    state.AllocateNetwork();
    state.Weights(1, 1).Weight = 0.5;
    state.Weights(1, 2).Weight = -1.234;
    state.Weights(2, 1).Weight = 12.375;
    state.Weights(2, 2).Weight = -0.001;
    state.OutputUnits[1].Threshold = -0.0;
    state.OutputUnits[2].Threshold = 0.25;
    for (int j = 1; j <= 2; ++j) {
        state.OutputUnits[static_cast<std::size_t>(j)].ActivationType = kTypeBinary;
        state.OutputUnits[static_cast<std::size_t>(j)].UnitLabel = "Out";
    }
    state.LearningRule = kRuleDelta;
    state.LearningRate = 0.5;
    state.HitCriterion = 0.01;
    state.EpochCount = 12;
    state.RandomizeOrder = true;
    state.MinStartWeight = 0;
    state.MaxStartWeight = 0.1;
    state.WeightSign = kSignBoth;
    state.MinStartThreshold = 0;
    state.MaxStartThreshold = 0;
    state.ThresholdSign = kSignPos;
    state.StartSseHistory(3.5);
    state.AppendSseRow(100, 0.427);
    state.AppendSseRow(1500, 0.000123);
}

} // namespace talverwick::testing
