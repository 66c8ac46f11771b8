// The engine benchmarks (BM_Epoch, BM_FannEpoch) with a closing summary of the ratios.
#include <benchmark/benchmark.h>

#include "epoch_summary.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    talverwick::bench::EpochSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
