/*
 * Exercises the training engine. Hand-computed single steps are checked for each rule, and running
 * an epoch is compared with calling a rule's update after presenting the pattern. Other tests
 * cover rate zero, held thresholds, unknown rule names, a Delta run to a perfect answer, the hit
 * criterion boundary, pattern shuffling, activation edges, rule lookup, random start values and
 * overflow. ScriptedRandom hands out chosen draws and counts them, so a test can feed edge values
 * and prove how many draws a call makes.
 */
#include "activation.h"
#include "learning.h"
#include "learning_rules.h"
#include "plain_epoch.h"
#include "random_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <set>

namespace talverwick {
namespace {

// A random source that plays back fixed values and counts what was drawn.
class ScriptedRandom final : public RandomSource {
public:
    // Draws come out in the order given; once the queue is empty every further draw is 0 but still
    // counted.
    explicit ScriptedRandom(std::deque<float> values) : values_(std::move(values)) {}
    void Reseed() override { ++reseeds; }
    float Next() override {
        ++draws;
        if (values_.empty()) {
            return 0.0f;
        }
        const float v = values_.front();
        values_.pop_front();
        return v;
    }
    int draws = 0;
    int reseeds = 0;

private:
    std::deque<float> values_;
};

// A network of `inputs` inputs and `outputs` outputs over `patterns` zero patterns.
NetworkState MakeState(std::int32_t inputs, std::int32_t outputs, std::int32_t patterns) {
    NetworkState state;
    state.NumInputs = inputs;
    state.NumOutputs = outputs;
    state.NumPatterns = patterns;
    state.TotalResponses = outputs * patterns;
    state.InputPatterns = Table2D<double>(patterns, inputs);
    state.DesiredOutputs = Table2D<double>(patterns, outputs);
    state.PatternOrder.assign(static_cast<std::size_t>(patterns) + 1, 0);
    state.AllocateNetwork();
    return state;
}

// One pattern x = (1, 0.5), w = (0.25, -0.5), theta = 0.125, eta = 0.5: net = 0.125.
NetworkState HandNetwork(const char* rule, const char* type, double target) {
    NetworkState state = MakeState(2, 1, 1);
    state.InputPatterns(1, 1) = 1.0;
    state.InputPatterns(1, 2) = 0.5;
    state.DesiredOutputs(1, 1) = target;
    state.Weights(1, 1).Weight = 0.25;
    state.Weights(2, 1).Weight = -0.5;
    state.OutputUnits[1].Threshold = 0.125;
    state.LearningRate = 0.5;
    state.LearningRule = rule;
    // Output types and labels are set last, after the rule, so the units compute with the type
    // under test.
    SetOutputTypes(state, type, "Out");
    return state;
}

// One hand-worked case: the rule and unit type, the update function to call directly, the target,
// and the results expected after learning.
struct HandStep {
    const char* rule;
    const char* type;
    bool (*update)(NetworkState&, std::int32_t); // the rule's own step for one unit
    double target;
    double activation, w1, w2, threshold; // expected after learning the one pattern
};

class HandComputedStep : public testing::TestWithParam<HandStep> {};

TEST_P(HandComputedStep, OnePatternChangesWeightsExactly) {
    const HandStep& step = GetParam();
    NetworkState state = HandNetwork(step.rule, step.type, step.target);
    ScriptedRandom random({});
    TrainEpoch(state, random);
    // Inputs, weights and threshold are the same in every case, so the net input is 0.125 whatever
    // the rule. For Delta with target 0 the step fires (a = 1), so the error is -1 and the factor
    // is 0.5 × -1 = -0.5. That gives w1 = 0.25 - 0.5 = -0.25, w2 = -0.5 - 0.25 = -0.75 and theta =
    // 0.125 - 0.5 = -0.375. With target 1 the error is 0 and nothing moves.
    EXPECT_EQ(state.OutputUnits[1].NetInput, 0.125);
    EXPECT_EQ(state.OutputUnits[1].Activation, step.activation);
    EXPECT_EQ(state.OutputUnits[1].Error, step.target - step.activation);
    EXPECT_EQ(state.OutputUnits[1].Desired, step.target);
    EXPECT_EQ(state.Weights(1, 1).Weight, step.w1);
    EXPECT_EQ(state.Weights(2, 1).Weight, step.w2);
    EXPECT_EQ(state.OutputUnits[1].Threshold, step.threshold);
    EXPECT_EQ(random.draws, 0); // one pattern: the shuffle draws nothing
}

// The same numbers reached without TrainEpoch show that the epoch adds nothing to the rule's own
// step for a single pattern.
TEST_P(HandComputedStep, RulesOwnUpdateAfterPresentingGivesTheSameWeights) {
    const HandStep& step = GetParam();
    NetworkState state = HandNetwork(step.rule, step.type, step.target);
    PresentPattern(state, 1);
    // The update reports true here; the overflow tests further down are where a step fails.
    EXPECT_TRUE(step.update(state, 1));
    EXPECT_EQ(state.Weights(1, 1).Weight, step.w1);
    EXPECT_EQ(state.Weights(2, 1).Weight, step.w2);
    EXPECT_EQ(state.OutputUnits[1].Threshold, step.threshold);
}

// Values computed independently in the order the rules state (double precision throughout).
INSTANTIATE_TEST_SUITE_P(Rules, HandComputedStep,
                         testing::Values(HandStep{.rule = "Delta",
                                                  .type = "Binary",
                                                  .update = DeltaRuleUpdate,
                                                  .target = 0.0,
                                                  .activation = 1.0,
                                                  .w1 = -0.25,
                                                  .w2 = -0.75,
                                                  .threshold = -0.375},
                                         HandStep{.rule = "Delta",
                                                  .type = "Binary",
                                                  .update = DeltaRuleUpdate,
                                                  .target = 1.0,
                                                  .activation = 1.0,
                                                  .w1 = 0.25,
                                                  .w2 = -0.5,
                                                  .threshold = 0.125},
                                         HandStep{.rule = "Gradient",
                                                  .type = "IntDev",
                                                  .update = SigmoidGradientUpdate,
                                                  .target = 0.0,
                                                  .activation = 0.5312093733737563,
                                                  .w1 = 0.1838575339296138,
                                                  .w2 = -0.5330712330351931,
                                                  .threshold = 0.05885753392961378},
                                         HandStep{.rule = "Orvane",
                                                  .type = "Value",
                                                  .update = GaussianGradientUpdate,
                                                  .target = 0.0,
                                                  .activation = 0.9520979267837046,
                                                  .w1 = 0.6059779720690269,
                                                  .w2 = -0.32201101396548654,
                                                  .threshold = 0.4809779720690269},
                                         HandStep{.rule = "Orvane",
                                                  .type = "Value",
                                                  .update = GaussianGradientUpdate,
                                                  .target = 1.0,
                                                  .activation = 0.9520979267837046,
                                                  .w1 = 0.16958999053380702,
                                                  .w2 = -0.5402050047330965,
                                                  .threshold = 0.04458999053380701}));

// Three epochs of training through the rules' dispatch.
void TrainThreeEpochs(NetworkState& state) {
    // With an empty script any draw would be 0, and the one-pattern networks used here need none.
    ScriptedRandom random({});
    for (int epoch = 0; epoch < 3; ++epoch) {
        TrainEpoch(state, random);
    }
}

// At rate 0 every factor is 0, so after three epochs the weights and threshold are still their
// starting values.
TEST(Learning, RateZero_ChangesNeitherWeightsNorThresholds) {
    NetworkState state = HandNetwork("Gradient", "IntDev", 0.0);
    state.LearningRate = 0.0;
    TrainThreeEpochs(state);
    EXPECT_EQ(state.Weights(1, 1).Weight, 0.25);
    EXPECT_EQ(state.OutputUnits[1].Threshold, 0.125);
}

// With Delta and target 0 the unit keeps firing (net 0.125 ≥ 0), so every epoch is a miss that
// moves the weights while the held threshold stays.
TEST(Learning, FrozenThresholds_StayWhileWeightsLearn) {
    NetworkState state = HandNetwork("Delta", "Binary", 0.0);
    state.FreezeThresholds = true;
    TrainThreeEpochs(state);
    EXPECT_EQ(state.OutputUnits[1].Threshold, 0.125);
    EXPECT_NE(state.Weights(1, 1).Weight, 0.25);
}

// Rule names match exactly, so "delta" finds no rule. Patterns are still presented (Binary at net
// 0.125 gives 1.0), but no weight changes.
TEST(Learning, UnknownRuleName_PresentsPatternsWithoutLearning) {
    NetworkState state = HandNetwork("delta", "Binary", 0.0);
    TrainThreeEpochs(state);
    EXPECT_EQ(state.Weights(2, 1).Weight, -0.5);
    EXPECT_EQ(state.OutputUnits[1].Activation, 1.0);
}

TEST(Learning, DeltaRuleLearnsAndWithFixedStartsInFileOrder) {
    // Two inputs and the four input pairs as patterns; only pattern 4, (1, 1), has target 1, so
    // the unit must learn AND.
    NetworkState state = MakeState(2, 1, 4);
    const double in[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int p = 1; p <= 4; ++p) {
        state.InputPatterns(p, 1) = in[p - 1][0];
        state.InputPatterns(p, 2) = in[p - 1][1];
    }
    state.DesiredOutputs(4, 1) = 1.0;
    state.LearningRate = 0.5;
    state.HitCriterion = 0.01;
    state.LearningRule = kRuleDelta;
    SetOutputTypes(state, kTypeBinary, "Out");
    ScriptedRandom random({});
    // Epoch 1 by hand: pattern 1 fires (net 0 >= 0), theta -> -0.5; pattern 4 misses, every
    // value +0.5: w = (0.5, 0.5), theta 0.
    TrainEpoch(state, random);
    EXPECT_EQ(state.Weights(1, 1).Weight, 0.5);
    EXPECT_EQ(state.Weights(2, 1).Weight, 0.5);
    EXPECT_EQ(state.OutputUnits[1].Threshold, 0.0);
    int epochs = 1;
    // EvaluationSweep refreshes Hits before each check, and the loop is capped at 20 epochs so a
    // rule that never converges still ends.
    for (EvaluationSweep(state); state.Hits < 4 && epochs < 20; EvaluationSweep(state)) {
        TrainEpoch(state, random);
        ++epochs;
    }
    EXPECT_EQ(state.Hits, 4);
    // Binary outputs give errors of only 0 or ±1, so four hits mean the sum of squared errors is
    // exactly 0.
    EXPECT_EQ(state.TotalSse, 0.0);
    // RandomizeOrder is left off, so the patterns go in file order and nothing is drawn.
    EXPECT_EQ(random.draws, 0);
}

// CountHits counts outputs whose squared error lies strictly below the criterion; PatternSse sums
// them: 0.25 + 0.0625 = 0.3125.
TEST(Learning, SquaredErrorEqualToCriterionIsAMiss) {
    NetworkState state = MakeState(1, 2, 1);
    state.OutputUnits[1].Error = 0.5;   // squared 0.25: equal, a miss
    state.OutputUnits[2].Error = -0.25; // squared 0.0625: a hit
    state.HitCriterion = 0.25;
    EXPECT_EQ(CountHits(state), 1);
    EXPECT_EQ(PatternSse(state), 0.3125);
    // A criterion of 0 allows no hits, not even an error of exactly 0, since 0 < 0 fails.
    state.HitCriterion = 0.0;
    state.OutputUnits[2].Error = 0.0;
    EXPECT_EQ(CountHits(state), 0);
}

TEST(Learning, ShuffleGivesAPermutationAndDrawsOnlyWhenAsked) {
    NetworkState state = MakeState(1, 1, 50);
    state.RandomizeOrder = true;
    SeededRandomSource seeded(7);
    // A set holding 50 distinct values from 1 to 50 proves the shuffle gave a permutation.
    ShufflePatternOrder(state, seeded);
    std::set<std::int32_t> seen(state.PatternOrder.begin() + 1, state.PatternOrder.end());
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 50);
    EXPECT_EQ(state.PatternOrder[0], 0);

    // The largest draw below 1 still lands inside k..P.
    ScriptedRandom highest(std::deque<float>(49, std::nextafter(1.0f, 0.0f)));
    ShufflePatternOrder(state, highest);
    // 49 draws for 50 patterns: one for each position but the last.
    EXPECT_EQ(highest.draws, 49);
    // With draws just below 1, the first draw picks the last pattern, 50, for slot 1.
    EXPECT_EQ(state.PatternOrder[1], 50);

    // Without RandomizeOrder the order is reset to file order 1..50 and nothing is drawn, even
    // after earlier shuffles.
    state.RandomizeOrder = false;
    ScriptedRandom none({});
    ShufflePatternOrder(state, none);
    EXPECT_EQ(none.draws, 0);
    for (std::int32_t q = 1; q <= 50; ++q) {
        EXPECT_EQ(state.PatternOrder[static_cast<std::size_t>(q)], q);
    }
}

TEST(Activation, FunctionsAtTheirEdges) {
    // The step fires at net ≥ 0, so 0 gives 1 and the smallest negative gives 0.
    EXPECT_EQ(StepActivation(0.0), 1.0);
    EXPECT_EQ(StepActivation(-1e-300), 0.0);
    EXPECT_EQ(LogisticActivation(0.0), 0.5);
    // Logistic saturates to exactly 0 and 1 at ±1000 rather than failing.
    EXPECT_EQ(LogisticActivation(-1000.0), 0.0); // e^1000 leaves the double range
    EXPECT_EQ(LogisticActivation(1000.0), 1.0);
    // The Gaussian peaks at 1 for net 0, is symmetric in its input and underflows to 0 for huge
    // inputs.
    EXPECT_EQ(GaussianActivation(0.0), 1.0);
    EXPECT_NEAR(GaussianActivation(1.0), 0.0432139, 1e-7);
    EXPECT_EQ(GaussianActivation(-1.0), GaussianActivation(1.0));
    EXPECT_EQ(GaussianActivation(1e200), 0.0);

    NetworkState state = MakeState(1, 1, 1);
    state.OutputUnits[1].NetInput = 3.0;
    // MakeState sets no activation type, so ComputeActivation leaves the activation at its zero
    // default.
    ComputeActivation(state, 1); // no type yet: unchanged
    EXPECT_EQ(state.OutputUnits[1].Activation, 0.0);
}

// The response each rule's units give just either side of their decision boundary lies on
// either side of the rule's answer level; names are found by exact, case-sensitive equality.
TEST(LearningRules, AnswerLevelSeparatesTheResponsesEitherSideOfTheBoundary) {
    const struct {
        const char* rule;
        double boundary; // a net input where the unit's answer changes
    } rows[] = {
        {kRuleDelta, 0.0}, {kRuleGradient, 0.0}, {kRuleOrvane, std::sqrt(std::log(2.0) / Pi())}};
    // Guards the table: a rule row added without a boundary here fails at once.
    ASSERT_EQ(std::size(rows), kLearningRules.size());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        const LearningRule* rule = FindLearningRule(row.rule);
        ASSERT_NE(rule, nullptr);
        const double below = rule->Activation(row.boundary - 1e-9);
        const double above = rule->Activation(row.boundary + 1e-9);
        // Exactly one of the two responses, 1e-9 either side of the boundary, reaches AnswerLevel.
        EXPECT_NE(below >= rule->AnswerLevel, above >= rule->AnswerLevel);
        // UnitTypeIndex maps a rule's unit type back to that rule's row.
        EXPECT_EQ(kLearningRules[UnitTypeIndex(rule->UnitType)].Name, rule->Name);
    }
    EXPECT_EQ(FindLearningRule("delta"), nullptr);
    // An unknown or miscased unit type yields kNoRule.
    EXPECT_EQ(UnitTypeIndex("binary"), kNoRule);
}

TEST(RandomStart, SignRulesAndDrawOrder) {
    // "Both": r = 0.5 gives v = (max - min) * 0.5 + min; A = 501 > B = 1 makes it negative.
    ScriptedRandom both({0.5f, 0.5f, 0.0f});
    // Here v = (0.75 - 0.25) × 0.5 + 0.25 = 0.5. "Both" takes two more draws for the sign, three
    // in all.
    EXPECT_EQ(RandomStartValue(0.75, 0.25, "Both", both), -0.5);
    EXPECT_EQ(both.draws, 3);
    // Equal sign draws leave the value positive: 0.5.
    ScriptedRandom tie({0.5f, 0.25f, 0.25f});
    EXPECT_EQ(RandomStartValue(0.75, 0.25, "Both", tie), 0.5);
    ScriptedRandom neg({0.0f});
    // A single-sign rule takes one draw; r = 0 gives the minimum, 0.0.
    const double zero = RandomStartValue(0.1, 0.0, "Neg", neg);
    EXPECT_EQ(zero, 0.0);
    EXPECT_EQ(neg.draws, 1);
    ScriptedRandom pos({0.5f});
    // The drawn value is (-0.25 + 0.75) × 0.5 - 0.75 = -0.5, and "Pos" turns it into +0.5.
    EXPECT_EQ(RandomStartValue(-0.25, -0.75, "Pos", pos), 0.5);
    ScriptedRandom other({0.5f});
    EXPECT_EQ(RandomStartValue(-0.25, -0.75, "pos", other), -0.5); // not an identifier
    ScriptedRandom inverted({0.5f});
    // With max below min, (0.25 - 0.75) × 0.5 + 0.75 = 0.5 still lands between them.
    EXPECT_EQ(RandomStartValue(0.25, 0.75, "Pos", inverted), 0.5); // between max and min
}

TEST(RandomStart, DefaultsGiveSmallWeightsOfBothSignsAndZeroThresholds) {
    NetworkState state = MakeState(20, 10, 1);
    state.MaxStartWeight = 0.1;
    state.WeightSign = "Both";
    state.ThresholdSign = "Both";
    // A nonzero threshold before randomizing shows RandomizeThresholds overwrites it.
    state.OutputUnits[3].Threshold = 9.0;
    SeededRandomSource random(3);
    RandomizeWeights(state, random);
    RandomizeThresholds(state, random);
    int negative = 0;
    for (std::int32_t i = 1; i <= 20; ++i) {
        for (std::int32_t j = 1; j <= 10; ++j) {
            // Every magnitude stays below MaxStartWeight 0.1.
            EXPECT_LT(std::fabs(state.Weights(i, j).Weight), 0.1);
            negative += state.Weights(i, j).Weight < 0.0 ? 1 : 0;
        }
    }
    // Of 200 weights, between 50 and 150 negative: a loose check that "Both" gives both signs for
    // seed 3.
    EXPECT_GT(negative, 50);
    EXPECT_LT(negative, 150);
    for (std::int32_t j = 1; j <= 10; ++j) {
        // The threshold range is left at its defaults here, and every threshold comes out 0,
        // including unit 3's 9.0.
        EXPECT_EQ(state.OutputUnits[static_cast<std::size_t>(j)].Threshold, 0.0);
    }
}

TEST(Learning, OverflowStopsTheUnitAndIsReported) {
    // A rate of 1e308 makes every rule's factor leave the double range at the first weight.
    const char* const rules[][2] = {
        {"Delta", "Binary"}, {"Gradient", "IntDev"}, {"Orvane", "Value"}};
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule[0]);
        NetworkState state = HandNetwork(rule[0], rule[1], 10.0);
        state.LearningRate = 1e308;
        // The same network is also run through TrainEpochPlain, so both epoch paths are held to
        // the same overflow behavior.
        NetworkState plain = state;
        ScriptedRandom random({});
        // Overflows counts the one output unit whose step stopped.
        EXPECT_EQ(TrainEpoch(state, random).Overflows, 1);
        EXPECT_EQ(TrainEpochPlain(plain, random).Overflows, 1);
        for (const NetworkState* s : {&state, &plain}) {
            // The factor overflows before the first weight changes, so weights and threshold keep
            // their starting values.
            EXPECT_EQ(s->Weights(1, 1).Weight, 0.25);
            EXPECT_EQ(s->Weights(2, 1).Weight, -0.5);
            EXPECT_EQ(s->OutputUnits[1].Threshold, 0.125);
        }
    }
}

TEST(Learning, OverflowKeepsTheWeightsAlreadyChanged) {
    // Binary fires at net 0.125, so the error is 2 - 1 = 1 and the factor is 1e308, still finite.
    // Then w1 = 0.25 + 1e308 stays in range, but w2 = 1.5e308 + 1e308 × 0.5 = 2e308 does not, so
    // the unit stops there.
    NetworkState state = HandNetwork("Delta", "Binary", 2.0);
    state.LearningRate = 1e308;
    state.Weights(2, 1).Weight = 1.5e308; // 1e308 * 0.5 + 1.5e308 leaves the range
    NetworkState plain = state;
    ScriptedRandom random({});
    EXPECT_EQ(TrainEpoch(state, random).Overflows, 1);
    EXPECT_EQ(TrainEpochPlain(plain, random).Overflows, 1);
    for (const NetworkState* s : {&state, &plain}) {
        // The first weight keeps its change, the second keeps its old value, and the threshold is
        // never reached.
        EXPECT_EQ(s->Weights(1, 1).Weight, 1e308 + 0.25);
        EXPECT_EQ(s->Weights(2, 1).Weight, 1.5e308);
        EXPECT_EQ(s->OutputUnits[1].Threshold, 0.125);
    }
}

} // namespace
} // namespace talverwick
