// One epoch of the optimised engine: TrainEpoch followed by EvaluationSweep.
#include <benchmark/benchmark.h>

#include "learning.h"
#include "synthetic_set.h"

namespace talverwick::bench {
namespace {

// The three arguments give the shape, and the network is restarted from seed 7 before the first
// timed epoch.
void BM_Epoch(benchmark::State& state) {
    const Shape shape{static_cast<std::int32_t>(state.range(0)),
                      static_cast<std::int32_t>(state.range(1)),
                      static_cast<std::int32_t>(state.range(2))};
    NetworkState& network = SyntheticNetwork(shape);
    SeededRandomSource random(7);
    RestartNetwork(network, random);
    EpochWorkspace workspace;
    // Overflows are summed over every timed epoch; any at all marks the whole run as failed after
    // the loop.
    std::int64_t overflows = 0;
    for (auto _ : state) {
        overflows += TrainEpoch(network, random, workspace).Overflows;
        EvaluationSweep(network, workspace);
        benchmark::DoNotOptimize(network.TotalSse);
    }
    if (overflows != 0) {
        state.SkipWithError("the epoch overflowed");
    }
    // Multiply-add pairs: presentation, learning and the evaluation sweep.
    const auto pairs = 3 * std::int64_t{shape.Patterns} * shape.Inputs * shape.Outputs;
    // For 4, 2, 1 there are 3 × 4 × 2 × 1 = 24 pairs per epoch.
    state.SetItemsProcessed(pairs * static_cast<std::int64_t>(state.iterations()));
    state.counters["SSE"] = network.TotalSse;
}

// The argument names make run names such as "P:4/N:2/M:1", which the summary reporter parses back
// into a shape.
BENCHMARK(BM_Epoch)
    ->ArgNames({"P", "N", "M"})
    ->Args({4, 2, 1})
    ->Args({100, 20, 5})
    ->Args({2000, 200, 10})
    ->Args({32767, 784, 10})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace talverwick::bench
