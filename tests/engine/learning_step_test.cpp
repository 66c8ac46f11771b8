/*
 * Checks that ExplainLearningStep describes one learning step in exactly the same bits the engine
 * produces, for rule rows 0 to 2 with thresholds trained or held. The first test trains a copy of
 * a small network on one pattern for one epoch. It then compares that result with the explained
 * weight changes and new threshold added to the untouched network. The second test presents each
 * pattern and checks that the explained terms, net input, activation, error, squared error and hit
 * match the unit the engine left behind. Comparisons use raw bits, so the order of every rounding
 * step must match.
 */
#include "learning.h"
#include "learning_step.h"

#include <gtest/gtest.h>

#include <cstring>

namespace talverwick {
namespace {

// Ignores reseeds and returns 0 for every draw, so any draw the epoch makes is fixed and the run
// repeats exactly.
class NoDraws final : public RandomSource {
public:
    void Reseed() override {}
    float Next() override { return 0.0f; }
};

// Three inputs, two outputs, two patterns with numbers that round in every operation.
NetworkState SmallNetwork(const LearningRule& rule, bool freeze) {
    // Inputs 0.3, 0.7 and so on have no exact binary form, so each product and sum rounds and any
    // difference in operation order shows up in the bits.
    NetworkState state;
    state.NumInputs = 3;
    state.NumOutputs = 2;
    state.NumPatterns = 2;
    state.TotalResponses = 4;
    state.InputPatterns = Table2D<double>(2, 3);
    state.DesiredOutputs = Table2D<double>(2, 2);
    // The order has one slot per pattern plus slot 0, which the tables' 1-based indexing leaves
    // unused.
    state.PatternOrder.assign(3, 0);
    // Allocation depends on the counts above and must come before Weights and OutputUnits are
    // written below.
    state.AllocateNetwork();
    const double x[2][3] = {{0.3, 0.7, 0.1}, {0.9, 0.2, 0.6}};
    const double t[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
    // Patterns, inputs and outputs are numbered from 1, hence the `- 1` into the plain C arrays.
    for (std::int32_t p = 1; p <= 2; ++p) {
        for (std::int32_t i = 1; i <= 3; ++i) {
            state.InputPatterns(p, i) = x[p - 1][i - 1];
        }
        for (std::int32_t j = 1; j <= 2; ++j) {
            state.DesiredOutputs(p, j) = t[p - 1][j - 1];
        }
    }
    const double w[3][2] = {{0.11, -0.37}, {-0.23, 0.41}, {0.07, 0.19}};
    for (std::int32_t i = 1; i <= 3; ++i) {
        for (std::int32_t j = 1; j <= 2; ++j) {
            state.Weights(i, j).Weight = w[i - 1][j - 1];
        }
    }
    state.OutputUnits[1].Threshold = 0.13;
    state.OutputUnits[2].Threshold = -0.29;
    // The rule's own name is stored so the engine's dispatch reaches the same row the test asked
    // for.
    state.LearningRule = std::string(rule.Name);
    state.LearningRate = 0.3;
    state.HitCriterion = 0.1;
    state.FreezeThresholds = freeze;
    return state;
}

// Compares the representations rather than using ==, so -0.0 and 0.0 differ and a result must
// match to the last bit.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// `ruleRow` indexes kLearningRules; `freeze` becomes the network's FreezeThresholds.
struct StepCase {
    std::size_t ruleRow;
    bool freeze;
};

class WorkedStep : public testing::TestWithParam<StepCase> {};

TEST_P(WorkedStep, ApplyingTheShownChangesEqualsLearningThatPattern) {
    const LearningRule& rule = kLearningRules[GetParam().ruleRow];
    const NetworkState before = SmallNetwork(rule, GetParam().freeze);
    for (std::int32_t p = 1; p <= 2; ++p) {
        // The engine learns pattern p alone: a one-pattern set trained for one epoch.
        NetworkState learned = before;
        // Counts for a one-pattern set: responses are outputs × patterns = 2, and the order needs
        // 1 + 1 slots.
        learned.NumPatterns = 1;
        learned.TotalResponses = 2;
        learned.InputPatterns = Table2D<double>(1, 3);
        learned.DesiredOutputs = Table2D<double>(1, 2);
        learned.PatternOrder.assign(2, 0);
        for (std::int32_t i = 1; i <= 3; ++i) {
            learned.InputPatterns(1, i) = before.InputPatterns(p, i);
        }
        for (std::int32_t j = 1; j <= 2; ++j) {
            learned.DesiredOutputs(1, j) = before.DesiredOutputs(p, j);
        }
        // The outputs get the rule's unit type, so the epoch uses the activation that rule
        // expects.
        SetOutputTypes(learned, rule.UnitType, "Out");
        NoDraws random;
        TrainEpoch(learned, random);

        for (std::int32_t j = 1; j <= 2; ++j) {
            // A fresh copy per output makes the view of unit j start from the same network the
            // engine started from.
            NetworkState shown = before;
            const LearningStep step = ExplainLearningStep(shown, p, j);
            EXPECT_EQ(step.RuleRow, GetParam().ruleRow);
            EXPECT_FALSE(step.Overflow);
            // One change per input, held 0-based, so input i is at i - 1.
            ASSERT_EQ(step.Change.size(), 3u);
            for (std::int32_t i = 1; i <= 3; ++i) {
                // The view leaves the network as it was...
                EXPECT_TRUE(SameBits(shown.Weights(i, j).Weight, before.Weights(i, j).Weight));
                // ...and its change added as the rule adds it is the engine's weight.
                const double applied =
                    step.Change[static_cast<std::size_t>(i - 1)] + shown.Weights(i, j).Weight;
                EXPECT_TRUE(SameBits(applied, learned.Weights(i, j).Weight))
                    << "p " << p << " j " << j << " i " << i;
            }
            // The explained threshold must equal the trained one in both the held and the trained
            // cases.
            EXPECT_TRUE(SameBits(step.NewThreshold, learned.OutputUnits[j].Threshold));
            EXPECT_EQ(step.ThresholdHeld, GetParam().freeze);
            // Held thresholds stay as they were; trained ones move by exactly the step's Factor.
            if (GetParam().freeze) {
                EXPECT_TRUE(SameBits(step.NewThreshold, before.OutputUnits[j].Threshold));
            } else {
                EXPECT_TRUE(
                    SameBits(step.NewThreshold, step.Factor + before.OutputUnits[j].Threshold));
            }
        }
    }
}

// Rebuilds the net input from the written-out terms to show they are the very sum the engine
// formed.
TEST_P(WorkedStep, TheWrittenOutSumIsThePresentedNetInput) {
    const LearningRule& rule = kLearningRules[GetParam().ruleRow];
    NetworkState state = SmallNetwork(rule, GetParam().freeze);
    SetOutputTypes(state, rule.UnitType, "Out");
    for (std::int32_t p = 1; p <= 2; ++p) {
        PresentPattern(state, p);
        for (std::int32_t j = 1; j <= 2; ++j) {
            const LearningStep step = ExplainLearningStep(state, p, j);
            // Terms are added in order from 0 and the threshold last; floating addition is not
            // associative, so only this order gives the unit's NetInput bit for bit.
            double net = 0.0;
            for (const double term : step.Terms) {
                net = term + net;
            }
            net = step.Threshold + net;
            const UnitRecord& unit = state.OutputUnits[static_cast<std::size_t>(j)];
            EXPECT_TRUE(SameBits(net, unit.NetInput));
            EXPECT_TRUE(SameBits(step.NetInput, unit.NetInput));
            EXPECT_TRUE(SameBits(step.Activation, unit.Activation));
            EXPECT_TRUE(SameBits(step.Error, unit.Error));
            EXPECT_EQ(step.Desired, unit.Desired);
            EXPECT_TRUE(SameBits(step.SquaredError, unit.Error * unit.Error));
            // A hit needs the squared error strictly below the criterion, here 0.1.
            EXPECT_EQ(step.Hit, unit.Error * unit.Error < state.HitCriterion);
        }
    }
}

// Every pairing of rows 0, 1 and 2 with thresholds trained or held: six runs of each test.
INSTANTIATE_TEST_SUITE_P(RulesAndThresholds, WorkedStep,
                         testing::Values(StepCase{0, false}, StepCase{0, true}, StepCase{1, false},
                                         StepCase{1, true}, StepCase{2, false}, StepCase{2, true}));

} // namespace
} // namespace talverwick
