/*
 * Works out one learning step in full for display. It copies pattern p's inputs, unit j's weights,
 * threshold and target, and the run's settings into a NetworkState with one pattern and one
 * output. It then runs PresentPattern, PatternSse, CountHits, the rule's factor and LearnUnit on
 * that copy. The arithmetic goes through the same routines in the same order as training, and the
 * caller's state is only read. LearnUnit's result on the copy gives Overflow and NewThreshold.
 */
#include "learning_step.h"

#include "learning.h"

namespace talverwick {

namespace {
std::size_t Index(std::int32_t k) {
    return static_cast<std::size_t>(k);
}
} // namespace

LearningStep ExplainLearningStep(const NetworkState& state, std::int32_t p, std::int32_t j) {
    LearningStep step;
    step.Pattern = p;
    step.Unit = j;
    const LearningRule* rule = FindLearningRule(state.LearningRule);
    // An unknown rule name falls back to the first row of the table, the delta rule.
    if (rule == nullptr) {
        rule = &kLearningRules[0];
    }
    step.RuleRow = RuleIndex(rule->Name);

    // A network of pattern p alone and unit j alone: the same numbers, the same order.
    const std::int32_t n = state.NumInputs;
    NetworkState one;
    one.NumInputs = n;
    one.NumOutputs = 1;
    one.NumPatterns = 1;
    one.TotalResponses = 1;
    one.InputPatterns = Table2D<double>(1, n);
    one.DesiredOutputs = Table2D<double>(1, 1);
    // Slot 0 is unused; slot 1 presents the copy's only pattern.
    one.PatternOrder.assign(2, 1);
    // Allocation follows the sizes set above, which the copy loops below rely on.
    one.AllocateNetwork();
    const double* x = state.InputPatterns.Row(p);
    for (std::int32_t i = 1; i <= n; ++i) {
        one.InputPatterns(1, i) = x[i];
        one.Weights(i, 1).Weight = state.Weights(i, j).Weight;
    }
    one.DesiredOutputs(1, 1) = state.DesiredOutputs(p, j);
    one.OutputUnits[1].Threshold = state.OutputUnits[Index(j)].Threshold;
    one.LearningRule = state.LearningRule;
    one.LearningRate = state.LearningRate;
    one.HitCriterion = state.HitCriterion;
    one.FreezeThresholds = state.FreezeThresholds;
    // The rule's own unit type makes ComputeActivation use the rule's response, whatever type unit
    // j has in `state`.
    SetOutputTypes(one, rule->UnitType, "Out");

    PresentPattern(one, 1);
    const UnitRecord& unit = one.OutputUnits[1];
    step.Inputs.reserve(Index(n));
    step.Weights.reserve(Index(n));
    step.Terms.reserve(Index(n));
    for (std::int32_t i = 1; i <= n; ++i) {
        step.Inputs.push_back(one.InputUnits[Index(i)].Activation);
        step.Weights.push_back(one.Weights(i, 1).Weight);
        // Same operand order as PresentPattern's x_i * w_ij, so each term equals the one added
        // into the net input.
        step.Terms.push_back(step.Inputs.back() * step.Weights.back());
    }
    step.Threshold = unit.Threshold;
    step.NetInput = unit.NetInput;
    step.Activation = unit.Activation;
    step.Desired = unit.Desired;
    step.Error = unit.Error;
    step.SquaredError = PatternSse(one);
    step.Hit = CountHits(one) == 1;
    step.Rate = one.LearningRate;
    step.ThresholdHeld = one.FreezeThresholds;
    // The factor comes from the unit as presented, before LearnUnit changes the weights or the
    // threshold.
    step.Factor = rule->Factor(one.LearningRate,
                               UnitStep{unit.NetInput, unit.Activation, unit.Error, unit.Desired});
    step.Change.reserve(Index(n));
    for (std::int32_t i = 1; i <= n; ++i) {
        // c * x_i has the same operand order as ApplyUnitChange, so Change[i] is exactly what gets
        // added to w_ij.
        step.Change.push_back(step.Factor * step.Inputs[Index(i - 1)]);
    }
    step.Overflow = !LearnUnit(one, 1, *rule);
    // Read after LearnUnit: the threshold stays as it was when thresholds are frozen or when a
    // weight update stopped first.
    step.NewThreshold = one.OutputUnits[1].Threshold;
    return step;
}

} // namespace talverwick
