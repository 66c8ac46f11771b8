// Pattern presentation, the three learning rules, one epoch of training and the evaluation
// sweep. Every floating-point operation happens in the order the comments give; the
// optimised epoch computes the same bits as the plain step-by-step routines.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "learning_rules.h"
#include "network_state.h"
#include "random_source.h"

namespace talverwick {

// Gives every output unit the activation type and label.
void SetOutputTypes(NetworkState& state, std::string_view activationType, std::string_view label);

// Applies output unit j's response function (by its ActivationType) to its NetInput and
// stores Activation. A unit whose type no learning rule names keeps its Activation.
void ComputeActivation(NetworkState& state, std::int32_t j);

// Presents pattern p (1..NumPatterns): inputs take the pattern, net_j = x_i * w_ij + net_j over
// i, then net_j = theta_j + net_j, then the activation, e_j = t_j - a_j and Desired = t_j.
void PresentPattern(NetworkState& state, std::int32_t p);
// Sum over j of e_j * e_j for the pattern last presented.
double PatternSse(const NetworkState& state);
// Outputs whose e_j * e_j is strictly below HitCriterion, for the pattern last presented.
std::int32_t CountHits(const NetworkState& state);

// The step of `rule` for output unit j from the pattern just presented: c = rule.Factor, then
// w_ij = c * x_i + w_ij for every input in input order, then (unless thresholds are frozen)
// theta_j = c + theta_j. A step that would store a value that is not finite stores nothing
// more for that unit and returns false (overflow).
bool LearnUnit(NetworkState& state, std::int32_t j, const LearningRule& rule);
// LearnUnit with the delta rule, the sigmoid gradient rule and the Gaussian gradient rule.
bool DeltaRuleUpdate(NetworkState& state, std::int32_t j);
bool SigmoidGradientUpdate(NetworkState& state, std::int32_t j);
bool GaussianGradientUpdate(NetworkState& state, std::int32_t j);

// PatternOrder = 1..P, then, when RandomizeOrder is on, a Fisher-Yates shuffle from `random`.
void ShufflePatternOrder(NetworkState& state, RandomSource& random);

// What an epoch reports to its caller.
struct EpochOutcome {
    std::int64_t Overflows = 0; // unit updates cut short because a value was not finite
};

// The scratch memory of the optimised epoch and sweep: a panel's weights, the output layer
// gathered from the unit records, the per-pattern sums of the sweep. A caller that runs many
// epochs keeps one and hands it to every call, so that once it has grown to the network's
// size no epoch allocates. Its contents mean nothing between calls.
class EpochWorkspace {
public:
    EpochWorkspace();
    ~EpochWorkspace();
    EpochWorkspace(EpochWorkspace&&) noexcept;
    EpochWorkspace& operator=(EpochWorkspace&&) noexcept;

    struct Buffers; // defined by the epoch

    Buffers& Get() { return *buffers_; }

private:
    std::unique_ptr<Buffers> buffers_;
};

// One epoch of online learning: shuffle, then present each pattern and let every output unit
// learn by LearningRule. Requires the network to match the training set.
EpochOutcome TrainEpoch(NetworkState& state, RandomSource& random, EpochWorkspace& workspace);
// The same with a workspace of its own, for a single epoch.
EpochOutcome TrainEpoch(NetworkState& state, RandomSource& random);

// Hits and TotalSse of the present weights over all patterns in file order.
void EvaluationSweep(NetworkState& state, EpochWorkspace& workspace);
// The same with a workspace of its own, for a single sweep.
void EvaluationSweep(NetworkState& state);

// The SSE of the network as it stands, summed over the patterns in file order (the run's
// epoch-0 row); leaves the unit records holding the last pattern.
double StartingSse(NetworkState& state);

} // namespace talverwick
