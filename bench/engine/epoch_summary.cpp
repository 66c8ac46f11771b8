/*
 * Collects one CPU time per epoch for each shape from the BM_Epoch and BM_FannEpoch runs while
 * passing every run to the ordinary console output, then prints a summary line per shape.
 * ReportRuns picks one representative run per group, converts its time to seconds and files it
 * under the argument string, and Finalize sets each BM_Epoch time against FANN's and against
 * OrderBoundSeconds of the parsed shape.
 */
#include "epoch_summary.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <ostream>

#include "synthetic_set.h"

namespace talverwick::bench {
namespace {

// "P:2000/N:200/M:10" as a shape.
Shape ParseShape(const std::string& args) {
    // A field with no colon before it stays 0. For "P:2000/N:200/M:10", each colon is found and
    // from_chars reads digits up to the next '/'.
    std::int32_t values[3] = {0, 0, 0};
    std::size_t at = 0;
    for (std::int32_t& value : values) {
        at = args.find(':', at);
        if (at == std::string::npos) {
            break;
        }
        ++at;
        std::from_chars(args.data() + at, args.data() + args.size(), value);
    }
    return {values[0], values[1], values[2]};
}

// The run that stands for a group: the median when repetitions were asked for, else the run.
const benchmark::BenchmarkReporter::Run*
Representative(const std::vector<benchmark::BenchmarkReporter::Run>& reports) {
    // Errored runs are skipped and a median aggregate wins at once; otherwise the last plain run
    // is kept, or null if every run failed.
    const benchmark::BenchmarkReporter::Run* chosen = nullptr;
    for (const auto& run : reports) {
        if (run.error_occurred) {
            continue;
        }
        if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) {
            if (run.aggregate_name == "median") {
                return &run;
            }
        } else {
            chosen = &run;
        }
    }
    return chosen;
}

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

std::string Ratio(double a, double b) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", a / b);
    return text;
}

} // namespace

// Tabular output when stdout is not a terminal, as when it is redirected to a file.
EpochSummaryReporter::EpochSummaryReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

// A linear search; the first sight of a shape appends a zeroed entry, which keeps the order in
// which shapes first ran.
EpochSummaryReporter::Times& EpochSummaryReporter::TimesOf(const std::string& args) {
    for (Times& times : times_) {
        if (times.Args == args) {
            return times;
        }
    }
    times_.push_back({args, 0.0, 0.0});
    return times_.back();
}

void EpochSummaryReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    const Run* run = Representative(reports);
    if (run == nullptr) {
        return;
    }
    // The adjusted CPU time is per iteration in the run's own unit, so 1500 in microseconds
    // divided by 1e6 gives 0.0015 s.
    const double seconds =
        run->GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run->time_unit);
    Times& times = TimesOf(run->run_name.args);
    if (run->run_name.function_name == "BM_Epoch") {
        times.Ours = seconds;
    } else if (run->run_name.function_name == "BM_FannEpoch") {
        times.Fann = seconds;
    }
}

// Shapes with no BM_Epoch time are left out, and the FANN and bound parts appear only when
// positive.
void EpochSummaryReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << "\nSummary (CPU time per epoch; ours = TrainEpoch + EvaluationSweep)\n";
    for (const Times& times : times_) {
        if (times.Ours == 0.0) {
            continue;
        }
        out << times.Args << ": ours " << Milliseconds(times.Ours);
        if (times.Fann > 0.0) {
            out << ", FANN " << Milliseconds(times.Fann) << ", FANN/ours "
                << Ratio(times.Fann, times.Ours) << " (target >= 4x)";
        }
        const double bound = OrderBoundSeconds(ParseShape(times.Args));
        if (bound > 0.0) {
            out << ", ours/bound " << Ratio(times.Ours, bound) << " of " << Milliseconds(bound)
                << " (target <= 3x)";
        }
        out << "\n";
    }
    // The base Finalize runs after the summary.
    ConsoleReporter::Finalize();
}

} // namespace talverwick::bench
