// The optimised epoch and sweep against the plain step-by-step routines: same bits.
#include "learning.h"
#include "plain_epoch.h"
#include "random_start.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace talverwick {
namespace {

NetworkState RandomNetwork(std::int32_t patterns, std::int32_t inputs, std::int32_t outputs,
                           std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> input(-1.0, 1.0);
    std::bernoulli_distribution target(0.5);
    NetworkState state;
    state.NumPatterns = patterns;
    state.NumInputs = inputs;
    state.NumOutputs = outputs;
    state.TotalResponses = patterns * outputs;
    state.InputPatterns = Table2D<double>(patterns, inputs);
    state.DesiredOutputs = Table2D<double>(patterns, outputs);
    state.PatternOrder.assign(static_cast<std::size_t>(patterns) + 1, 0);
    for (std::int32_t p = 1; p <= patterns; ++p) {
        for (std::int32_t i = 1; i <= inputs; ++i) {
            state.InputPatterns(p, i) = input(random);
        }
        for (std::int32_t j = 1; j <= outputs; ++j) {
            state.DesiredOutputs(p, j) = target(random) ? 1.0 : 0.0;
        }
    }
    state.AllocateNetwork();
    state.MaxStartWeight = 0.5;
    state.MaxStartThreshold = 0.5;
    state.WeightSign = kSignBoth;
    state.ThresholdSign = kSignBoth;
    SeededRandomSource starts(seed);
    RandomizeWeights(state, starts);
    RandomizeThresholds(state, starts);
    state.HitCriterion = 0.05;
    return state;
}

void ExpectSameBits(const NetworkState& a, const NetworkState& b) {
    for (std::int32_t i = 1; i <= a.NumInputs; ++i) {
        EXPECT_EQ(a.InputUnits[static_cast<std::size_t>(i)].Activation,
                  b.InputUnits[static_cast<std::size_t>(i)].Activation);
        for (std::int32_t j = 1; j <= a.NumOutputs; ++j) {
            ASSERT_EQ(a.Weights(i, j).Weight, b.Weights(i, j).Weight) << i << "," << j;
        }
    }
    for (std::int32_t j = 1; j <= a.NumOutputs; ++j) {
        const UnitRecord& x = a.OutputUnits[static_cast<std::size_t>(j)];
        const UnitRecord& y = b.OutputUnits[static_cast<std::size_t>(j)];
        EXPECT_EQ(x.Threshold, y.Threshold);
        EXPECT_EQ(x.NetInput, y.NetInput);
        EXPECT_EQ(x.Activation, y.Activation);
        EXPECT_EQ(x.Error, y.Error);
        EXPECT_EQ(x.Desired, y.Desired);
    }
    EXPECT_EQ(a.PatternOrder, b.PatternOrder);
}

struct Case {
    std::string name;
    std::string rule;
    std::string type;
    bool shuffle;
    bool freeze;
    double rate;
};

// A type that stands for every unit type of the table in turn, unit by unit.
constexpr const char* kMixedTypes = "mixed";

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class EpochEquivalence : public testing::TestWithParam<Case> {};

TEST_P(EpochEquivalence, OptimisedEpochAndSweepMatchPlainBitForBit) {
#if defined(TALVERWICK_EPOCH_AVX2_ONLY)
    if (!__builtin_cpu_supports("avx2")) {
        GTEST_SKIP() << "this processor has no AVX2";
    }
#endif
    const Case& c = GetParam();
    // Output counts cover every vector width of a panel (1..16 outputs) and several panels
    // (37 outputs); pattern counts give full and partial batches of every sweep batch size.
    const std::int32_t shapes[][3] = {{1, 1, 1},   {4, 2, 1},  {7, 3, 5},   {33, 17, 6},
                                      {9, 40, 13}, {20, 6, 3}, {11, 9, 10}, {5, 11, 16},
                                      {10, 4, 8},  {6, 7, 37}, {1, 3, 17}};
    // One workspace for every shape, growing and shrinking, as a long session would use it.
    EpochWorkspace workspace;
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape[0]) + "x" + std::to_string(shape[1]) + "x" +
                     std::to_string(shape[2]));
        NetworkState fast = RandomNetwork(shape[0], shape[1], shape[2], 42);
        fast.LearningRule = c.rule;
        fast.LearningRate = c.rate;
        fast.RandomizeOrder = c.shuffle;
        fast.FreezeThresholds = c.freeze;
        SetOutputTypes(fast, c.type, "Out");
        if (c.type == kMixedTypes) {
            for (std::int32_t j = 1; j <= fast.NumOutputs; ++j) {
                const auto row = static_cast<std::size_t>(j) % kLearningRules.size();
                fast.OutputUnits[static_cast<std::size_t>(j)].ActivationType =
                    kLearningRules[row].UnitType;
            }
        }
        NetworkState plain = fast;
        SeededRandomSource fastRandom(9);
        SeededRandomSource plainRandom(9);
        for (int epoch = 0; epoch < 25; ++epoch) {
            const EpochOutcome a = TrainEpoch(fast, fastRandom, workspace);
            const EpochOutcome b = TrainEpochPlain(plain, plainRandom);
            ASSERT_EQ(a.Overflows, b.Overflows);
            ExpectSameBits(fast, plain);
            EvaluationSweep(fast, workspace);
            EvaluationSweepPlain(plain);
            ASSERT_EQ(fast.TotalSse, plain.TotalSse);
            ASSERT_EQ(fast.Hits, plain.Hits);
            ExpectSameBits(fast, plain);
        }
    }
}

// Every rule of the table at its default rate, shuffled with thresholds learning and in file
// order with thresholds held; then a steep sigmoid rate, a Gaussian rate that overflows on
// the way, and a rule that no row names.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const LearningRule& rule : kLearningRules) {
        const std::string name(rule.Name);
        const std::string type(rule.UnitType);
        cases.push_back({name + "_Shuffled", name, type, true, false, rule.DefaultRate});
        cases.push_back(
            {name + "_FileOrderThresholdsHeld", name, type, false, true, rule.DefaultRate});
    }
    cases.push_back({"SteepSigmoid", kRuleGradient, kTypeIntDev, false, true, 2.0});
    cases.push_back({"GaussianOverflowing", kRuleOrvane, kTypeValue, true, false, 1e306});
    cases.push_back({"UnknownRule", "none", "", true, false, 0.5});
    cases.push_back({"MixedUnitTypes", kRuleGradient, kMixedTypes, true, false, 0.5});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rules, EpochEquivalence, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace talverwick
