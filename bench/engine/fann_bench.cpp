// FANN's incremental training on the same synthetic sets, as the yardstick for BM_Epoch:
// a 2-layer network (inputs straight to sigmoid outputs), online learning with the linear
// error function, which is the "Gradient" rule. Doubles throughout (doublefann).
#include <benchmark/benchmark.h>
#include <doublefann.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

#include "synthetic_set.h"

namespace talverwick::bench {
namespace {

struct TrainDataDeleter {
    void operator()(fann_train_data* data) const { fann_destroy_train(data); }
};
using TrainDataPtr = std::unique_ptr<fann_train_data, TrainDataDeleter>;

struct NetDeleter {
    void operator()(fann* ann) const { fann_destroy(ann); }
};
using NetPtr = std::unique_ptr<fann, NetDeleter>;

// The synthetic set of `shape` copied into FANN's own arrays, once per process.
fann_train_data* FannData(const Shape& shape) {
    static std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, TrainDataPtr> built;
    auto& slot = built[{shape.Patterns, shape.Inputs, shape.Outputs}];
    if (!slot) {
        const NetworkState& network = SyntheticNetwork(shape);
        slot.reset(fann_create_train(static_cast<unsigned>(shape.Patterns),
                                     static_cast<unsigned>(shape.Inputs),
                                     static_cast<unsigned>(shape.Outputs)));
        for (std::int32_t p = 1; p <= shape.Patterns; ++p) {
            const double* x = network.InputPatterns.Row(p);
            const double* t = network.DesiredOutputs.Row(p);
            std::copy(x + 1, x + shape.Inputs + 1, slot->input[p - 1]);
            std::copy(t + 1, t + shape.Outputs + 1, slot->output[p - 1]);
        }
    }
    return slot.get();
}

NetPtr MakeNet(const Shape& shape) {
    NetPtr ann(fann_create_standard(2, static_cast<unsigned>(shape.Inputs),
                                    static_cast<unsigned>(shape.Outputs)));
    fann_set_activation_function_output(ann.get(), FANN_SIGMOID);
    fann_set_training_algorithm(ann.get(), FANN_TRAIN_INCREMENTAL);
    fann_set_train_error_function(ann.get(), FANN_ERRORFUNC_LINEAR);
    fann_set_learning_rate(ann.get(), 0.1f);
    std::srand(7);
    fann_randomize_weights(ann.get(), -0.1, 0.1);
    return ann;
}

void BM_FannEpoch(benchmark::State& state) {
    const Shape shape{static_cast<std::int32_t>(state.range(0)),
                      static_cast<std::int32_t>(state.range(1)),
                      static_cast<std::int32_t>(state.range(2))};
    fann_train_data* data = FannData(shape);
    NetPtr ann = MakeNet(shape);
    float mse = 0.0f;
    for (auto _ : state) {
        mse = fann_train_epoch(ann.get(), data);
        benchmark::DoNotOptimize(mse);
    }
    // Multiply-add pairs of presentation and learning (FANN has no separate sweep).
    const auto pairs = 2 * std::int64_t{shape.Patterns} * shape.Inputs * shape.Outputs;
    state.SetItemsProcessed(pairs * static_cast<std::int64_t>(state.iterations()));
    state.counters["MSE"] = mse;
}

BENCHMARK(BM_FannEpoch)
    ->ArgNames({"P", "N", "M"})
    ->Args({2000, 200, 10})
    ->Args({32767, 784, 10})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace talverwick::bench
