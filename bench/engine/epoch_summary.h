// The console report of the engine benchmarks, followed by a summary that sets each shape's
// BM_Epoch time against BM_FannEpoch's and against the order bound of one epoch.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace talverwick::bench {

class EpochSummaryReporter : public benchmark::ConsoleReporter {
public:
    EpochSummaryReporter();
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Times {
        std::string Args;  // the benchmark's arguments, "P:../N:../M:.."
        double Ours = 0.0; // CPU seconds per epoch, 0 when not run
        double Fann = 0.0;
    };
    Times& TimesOf(const std::string& args);

    std::vector<Times> times_; // in the order the shapes first ran
};

} // namespace talverwick::bench
