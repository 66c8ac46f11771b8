// One learning step written out: what output unit j computes for one pattern and what the
// rule in force would change, with every number formed by the engine's own routines.
#pragma once

#include <cstdint>
#include <vector>

#include "learning_rules.h"
#include "network_state.h"

namespace talverwick {

struct LearningStep {
    std::int32_t Pattern = 0;
    std::int32_t Unit = 0;
    std::size_t RuleRow = kNoRule; // the rule in force
    std::vector<double> Inputs;    // x_1..x_N at index 0..N-1
    std::vector<double> Weights;   // w_1j..w_Nj before the step
    std::vector<double> Terms;     // x_i * w_ij, as the net input adds them
    double Threshold = 0.0;        // theta_j before the step
    double NetInput = 0.0;
    double Activation = 0.0;
    double Desired = 0.0;
    double Error = 0.0;
    double SquaredError = 0.0;
    bool Hit = false;           // SquaredError is below the hit criterion
    double Rate = 0.0;          // the learning rate in force
    double Factor = 0.0;        // c_j of the rule
    std::vector<double> Change; // c_j * x_i: w_ij becomes Change[i] + w_ij
    bool ThresholdHeld = false; // thresholds are frozen
    double NewThreshold = 0.0;  // c_j + theta_j, or theta_j when held
    bool Overflow = false;      // the step would store a value that is not finite
};

// The step of the rule in force for output unit j and pattern p, computed on a one-unit copy of
// the network with PresentPattern, the rule's factor and LearnUnit. Nothing in `state` changes.
// The unit type is the rule's own (the type a run gives the units).
LearningStep ExplainLearningStep(const NetworkState& state, std::int32_t p, std::int32_t j);

} // namespace talverwick
