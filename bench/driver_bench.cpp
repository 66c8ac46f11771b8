// What the run driver costs over the bare epoch loop: 100,000 epochs on a four-pattern set
// with a printout every epoch and a display that does nothing, against the same epochs
// through TrainEpoch and EvaluationSweep alone. The driver should stay within 1.2x; compare
// the "min" rows of the two benchmarks for each rule.
//
//   cmake --build <build> --target driver_bench
//   <build>/bench/driver_bench --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "learning.h"
#include "random_start.h"
#include "run_driver.h"
#include "silent_display.h"

namespace talverwick {
namespace {

constexpr std::int32_t kEpochs = 100000;
const char* const kRules[][2] = {{kRuleDelta, kTypeBinary}, {kRuleGradient, kTypeIntDev}};

// The AND problem, two inputs and one output, with the setup page's default settings.
NetworkState AndState(const char* rule) {
    NetworkState state;
    state.NumInputs = 2;
    state.NumOutputs = 1;
    state.NumPatterns = 4;
    state.TotalResponses = 4;
    state.InputPatterns = Table2D<double>(4, 2);
    state.DesiredOutputs = Table2D<double>(4, 1);
    state.PatternOrder.assign(5, 0);
    for (std::int32_t p = 1; p <= 4; ++p) {
        state.InputPatterns(p, 1) = (p - 1) / 2;
        state.InputPatterns(p, 2) = (p - 1) % 2;
    }
    state.DesiredOutputs(4, 1) = 1.0;
    state.AllocateNetwork();
    state.LearningRule = rule;
    state.RandomizeOrder = true;
    SetWeightStart(state, kDefaultWeightStart);
    SetThresholdStart(state, kDefaultThresholdStart);
    return state;
}

void BM_DriverRun(benchmark::State& bench) {
    const auto& rule = kRules[bench.range(0)];
    const NetworkState start = AndState(rule[0]);
    const CLocaleNumberReader numbers;
    SilentDisplay display;
    for (auto _ : bench) {
        bench.PauseTiming();
        NetworkState state = start;
        SeededRandomSource random(1);
        SetupBoxes boxes{"100000", "0.50", "1", "0.01", {1, 0}}; // printout every epoch
        bench.ResumeTiming();
        StartTraining(state, boxes, RunSeams{random, numbers, display});
        benchmark::DoNotOptimize(state.TotalSse);
    }
    bench.SetLabel(rule[0]);
}

void BM_BareEpochs(benchmark::State& bench) {
    const auto& rule = kRules[bench.range(0)];
    const NetworkState start = AndState(rule[0]);
    for (auto _ : bench) {
        bench.PauseTiming();
        NetworkState state = start;
        SeededRandomSource random(1);
        state.LearningRate = 0.5;
        state.HitCriterion = 0.01;
        bench.ResumeTiming();
        RandomizeWeights(state, random);
        RandomizeThresholds(state, random);
        SetOutputTypes(state, rule[1], "Out");
        EpochWorkspace workspace;
        for (std::int32_t epoch = 0; epoch < kEpochs; ++epoch) {
            TrainEpoch(state, random, workspace);
            EvaluationSweep(state, workspace);
        }
        benchmark::DoNotOptimize(state.TotalSse);
    }
    bench.SetLabel(rule[0]);
}

// The fastest repetition is the least disturbed by other work on a shared machine.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_DriverRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BareEpochs)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

} // namespace
} // namespace talverwick

BENCHMARK_MAIN();
