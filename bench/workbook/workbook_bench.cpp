// Speed and memory of the results workbook on large networks (inputs x outputs as in a
// 784-input, 10-output image set), against libxlsxwriter alone writing the same cells from
// arrays prepared beforehand, both in the library's constant-memory mode.
//
//   workbook_bench                                   1,000 and 32,767 patterns
//   workbook_bench --benchmark_filter=/1000          the small one only
//
// Counters: cells written; peak_rss_ratio, the peak resident memory while writing over the
// resident memory just before (the network itself included in both).
// Targets: the writer within 2x the time of libxlsxwriter alone, peak_rss_ratio at most 1.5.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "learning.h"
#include "workbook_writer.h"

namespace talverwick {
namespace {

// Sizes of a 784-input, 10-output network; every benchmark network here uses them.
constexpr std::int32_t kInputs = 784;
constexpr std::int32_t kOutputs = 10;

// A trained-looking network of `patterns` patterns with random values and 1,000 history rows.
NetworkState MakeNetwork(std::int32_t patterns) {
    // Fills the state by hand rather than through the training-file reader, so the counts, tables
    // and pattern order must all be set here.
    NetworkState state;
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    state.NumInputs = kInputs;
    state.NumOutputs = kOutputs;
    state.NumPatterns = patterns;
    // 1,000 patterns give 10,000 responses and 32,767 give 327,670, which stays well inside int32.
    state.TotalResponses = patterns * kOutputs;
    state.InputPatterns = Table2D<double>(patterns, kInputs);
    state.DesiredOutputs = Table2D<double>(patterns, kOutputs);
    for (std::int32_t p = 1; p <= patterns; ++p) {
        for (std::int32_t i = 1; i <= kInputs; ++i) {
            state.InputPatterns(p, i) = value(random);
        }
        // One-hot target in column 1 + p % 10: pattern 1 uses column 2 and pattern 10 uses column
        // 1, so every output column gets patterns.
        state.DesiredOutputs(p, 1 + p % kOutputs) = 1.0;
    }
    // Holds patterns + 1 zero entries, so indices 1 to patterns exist, as in the 1-based loops.
    state.PatternOrder.assign(static_cast<std::size_t>(patterns) + 1, 0);
    state.TrainingFileName = "large.net";
    // The weights are written only after AllocateNetwork, into the Weights table they are read
    // from below.
    state.AllocateNetwork();
    for (std::int32_t i = 1; i <= kInputs; ++i) {
        for (std::int32_t j = 1; j <= kOutputs; ++j) {
            // Weights are uniform in [-0.5, 0.5).
            state.Weights(i, j).Weight = value(random) - 0.5;
        }
    }
    SetOutputTypes(state, kTypeIntDev, "Out");
    state.LearningRule = kRuleGradient;
    // The history starts at `patterns` and then gains 999 rows; row k has epoch 10k and SSE
    // patterns / (k + 1), so k = 1 with 1,000 patterns gives epoch 10 and SSE 500.
    state.StartSseHistory(patterns * 1.0);
    for (int k = 1; k < 1000; ++k) {
        state.AppendSseRow(k * 10.0, patterns / (k + 1.0));
    }
    return state;
}

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
    // Reads the status file line by line and returns 0 when no line starts with the field.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        // rfind(key, 0) == 0 tests for a line starting with the key; the colon in the key stops a
        // longer field name from matching, and stol skips the blanks before the figure and stops
        // at " kB".
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return 0;
}

// Starts the peak resident memory (VmHWM) again from the present resident memory.
void ResetPeak() {
    // Writing 5 to clear_refs asks Linux to reset VmHWM to the present RSS; the temporary stream
    // flushes and closes at the end of the statement.
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string OutputPath() {
    // The process id in the name keeps benchmark processes that run at the same time off each
    // other's file.
    return (std::filesystem::temp_directory_path() /
            ("workbook-bench-" + std::to_string(getpid()) + ".xlsx"))
        .string();
}

std::int64_t CellCount(const NetworkState& state) {
    // Expected cells: per output, a row of inputs + 2 (number, weights, threshold); per pattern, 1
    // + inputs + 3 per output; two per history row. For 1,000 patterns that is 7,860 + 815,000,
    // plus the history. Headers are not counted.
    return std::int64_t{state.NumOutputs} * (state.NumInputs + 2) +
           std::int64_t{state.NumPatterns} * (1 + state.NumInputs + 3 * state.NumOutputs) +
           std::int64_t{state.SseRowsInUse()} * 2;
}

void BM_WriteWorkbook(benchmark::State& bench) {
    NetworkState network = MakeNetwork(static_cast<std::int32_t>(bench.range(0)));
    const std::string path = OutputPath();
    double ratio = 0.0;
    for (auto _ : bench) {
        // The peak is reset before the baseline is read, so VmHWM afterwards reflects only this
        // write's peak above the memory already held.
        ResetPeak();
        const long before = StatusKb("VmRSS");
        // A fixed timestamp keeps the written content the same on every run.
        const WorkbookResult result = WriteWorkbook(network, path, "2026-01-01 00:00:00");
        if (result.Outcome != WorkbookOutcome::Written) {
            // Leaves the loop on failure, so `ratio` keeps its last value, which is 0 if no write
            // succeeded.
            bench.SkipWithError(result.Error.c_str());
            break;
        }
        // A baseline of 200,000 kB and a peak of 250,000 kB give 1.25, under the 1.5 target.
        ratio = static_cast<double>(StatusKb("VmHWM")) / static_cast<double>(before);
    }
    bench.counters["cells"] = static_cast<double>(CellCount(network));
    bench.counters["peak_rss_ratio"] = ratio;
    std::filesystem::remove(path);
}

// The same sheets and cells straight from prepared arrays: headers as strings, every value
// a number, the chart left out.
void BM_LibxlsxwriterAlone(benchmark::State& bench) {
    NetworkState network = MakeNetwork(static_cast<std::int32_t>(bench.range(0)));
    const std::int32_t n = network.NumInputs;
    const std::int32_t m = network.NumOutputs;
    const std::int32_t patterns = network.NumPatterns;
    // Each pattern row holds the inputs, then desired value, activation and error for each output:
    // 784 + 30 = 814 values.
    const std::size_t width = static_cast<std::size_t>(n) + 3 * static_cast<std::size_t>(m);
    // Prepared before the timed loop, so the timing covers only the writing.
    std::vector<double> rows(static_cast<std::size_t>(patterns) * width);
    for (std::int32_t p = 1; p <= patterns; ++p) {
        // Called for pattern p before that pattern's unit activations and errors are read below.
        PresentPattern(network, p);
        double* row = rows.data() + static_cast<std::size_t>(p - 1) * width;
        for (std::int32_t i = 1; i <= n; ++i) {
            row[i - 1] = network.InputPatterns(p, i);
        }
        for (std::int32_t j = 1; j <= m; ++j) {
            const UnitRecord& unit = network.OutputUnits[static_cast<std::size_t>(j)];
            row[n + 3 * (j - 1)] = network.DesiredOutputs(p, j);
            row[n + 3 * (j - 1) + 1] = unit.Activation;
            row[n + 3 * (j - 1) + 2] = unit.Error;
        }
    }
    const std::string path = OutputPath();
    for (auto _ : bench) {
        lxw_workbook_options options{};
        // In constant-memory mode libxlsxwriter flushes each row once a later row is begun, so
        // cells must go in row order, as every loop here writes them.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* summary = workbook_add_worksheet(book, "Summary");
        worksheet_write_string(summary, 0, 0, "Training file", nullptr);
        lxw_worksheet* weights = workbook_add_worksheet(book, "Weights");
        // Writes n + 2 header cells, the width of each weights row below.
        for (lxw_col_t c = 0; c < static_cast<lxw_col_t>(n + 2); ++c) {
            worksheet_write_string(weights, 0, c, "Input", nullptr);
        }
        for (std::int32_t j = 1; j <= m; ++j) {
            const auto r = static_cast<lxw_row_t>(j);
            worksheet_write_number(weights, r, 0, j, nullptr);
            for (std::int32_t i = 1; i <= n; ++i) {
                worksheet_write_number(weights, r, static_cast<lxw_col_t>(i),
                                       network.Weights(i, j).Weight, nullptr);
            }
            worksheet_write_number(weights, r, static_cast<lxw_col_t>(n + 1),
                                   network.OutputUnits[static_cast<std::size_t>(j)].Threshold,
                                   nullptr);
        }
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Patterns");
        // The <= writes width + 1 headers: the pattern-number column plus the width values.
        for (lxw_col_t c = 0; c <= static_cast<lxw_col_t>(width); ++c) {
            worksheet_write_string(sheet, 0, c, "Input", nullptr);
        }
        for (std::int32_t p = 1; p <= patterns; ++p) {
            const auto r = static_cast<lxw_row_t>(p);
            worksheet_write_number(sheet, r, 0, p, nullptr);
            const double* row = rows.data() + static_cast<std::size_t>(p - 1) * width;
            for (std::size_t c = 0; c < width; ++c) {
                // Column c + 1, because column 0 holds the pattern number.
                worksheet_write_number(sheet, r, static_cast<lxw_col_t>(c + 1), row[c], nullptr);
            }
        }
        lxw_worksheet* history = workbook_add_worksheet(book, "SSE History");
        worksheet_write_string(history, 0, 0, "Epoch", nullptr);
        worksheet_write_string(history, 0, 1, "SSE", nullptr);
        for (std::int32_t k = 1; k <= network.SseRowsInUse(); ++k) {
            const SseRecord& record = network.SseHistory[static_cast<std::size_t>(k)];
            worksheet_write_number(history, static_cast<lxw_row_t>(k), 0, record.Epoch, nullptr);
            worksheet_write_number(history, static_cast<lxw_row_t>(k), 1, record.Sse, nullptr);
        }
        // workbook_close writes out and frees the workbook; a failure ends the loop.
        if (workbook_close(book) != LXW_NO_ERROR) {
            bench.SkipWithError("libxlsxwriter could not write the workbook");
            break;
        }
    }
    // The same CellCount as the writer's run, so the two rows can be compared.
    bench.counters["cells"] = static_cast<double>(CellCount(network));
    std::filesystem::remove(path);
}

// One iteration per size: a single large write already takes seconds, and the memory ratio is
// measured per write.
BENCHMARK(BM_WriteWorkbook)->Arg(1000)->Arg(32767)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LibxlsxwriterAlone)->Arg(1000)->Arg(32767)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace talverwick

BENCHMARK_MAIN();
