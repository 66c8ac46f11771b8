// Saving and opening a network file of the large shape (32767 patterns of 784 inputs and 10
// outputs, trained one epoch, with a 1000-row error history). Reports the speed and the
// process's peak memory against the network's own size (training set, units, weights,
// history). The peak counts what the process holds beyond what it held before the benchmark
// began, the network to save included: the peak is reset through /proc/self/clear_refs. The
// file that BM_OpenNetworkFile opens is written by a child process, so the opening process
// holds no other copy of the network.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "learning.h"
#include "network_file.h"
#include "synthetic_set.h"

namespace talverwick::bench {
namespace {

constexpr Shape kLarge{32767, 784, 10};
constexpr double kMiB = 1024.0 * 1024.0;

// The large network, trained one epoch, with a history of 1000 rows.
NetworkState& TrainedNetwork() {
    static NetworkState& network = []() -> NetworkState& {
        NetworkState& state = SyntheticNetwork(kLarge);
        SeededRandomSource random(7);
        RestartNetwork(state, random);
        state.TrainingFileName = "large.net";
        state.MaxEpochs = 1000;
        state.PrintoutInterval = 1;
        state.StopAtMaxEpochs = 1;
        TrainEpoch(state, random);
        EvaluationSweep(state);
        state.EpochCount = 1;
        state.StartSseHistory(state.TotalSse);
        for (int k = 1; k < 1000; ++k) {
            state.AppendSseRow(k, state.TotalSse / k);
        }
        return state;
    }();
    return network;
}

// Bytes the network itself holds: both tables, the order, units, weights and history.
double NetworkBytes(const NetworkState& state) {
    const auto rows = static_cast<double>(state.NumPatterns) + 1.0;
    const auto table = [](std::int32_t cols) {
        return static_cast<double>(Table2D<double>::PaddedStride(cols)) * sizeof(double);
    };
    return rows * (table(state.NumInputs) + table(state.NumOutputs) + sizeof(std::int32_t)) +
           (static_cast<double>(state.NumInputs) + 1.0) * table(state.NumOutputs) +
           static_cast<double>(state.InputUnits.size() + state.OutputUnits.size()) *
               sizeof(UnitRecord) +
           static_cast<double>(state.SseHistory.size()) * sizeof(SseRecord);
}

// Starts a new measure of the peak: the kernel sets the process's peak resident size to its
// present size.
void ResetPeak() {
    if (std::FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

// The peak resident size since the last ResetPeak (VmHWM).
double PeakResidentBytes() {
    double kib = 0.0;
    if (std::FILE* file = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            if (std::sscanf(line, "VmHWM: %lf", &kib) == 1) {
                break;
            }
        }
        std::fclose(file);
    }
    return kib * 1024.0;
}

// The present resident size (VmRSS).
double ResidentBytes() {
    double kib = 0.0;
    if (std::FILE* file = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            if (std::sscanf(line, "VmRSS: %lf", &kib) == 1) {
                break;
            }
        }
        std::fclose(file);
    }
    return kib * 1024.0;
}

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("talverwick-network-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

struct RemoveFolder {
    ~RemoveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }
};

// The file to open, written by a child process that builds the network and exits.
const std::string& FileToOpen() {
    static const std::string path = [] {
        const std::string file = (Folder() / "written-by-child.tvn").string();
        const pid_t child = fork();
        if (child == 0) {
            const bool ok = !SaveNetworkFile(file, TrainedNetwork(), NetworkFileExtras{}, "bench");
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return file;
    }();
    return path;
}

void BM_OpenNetworkFile(benchmark::State& state) {
    const std::string& path = FileToOpen();
    const double before = ResidentBytes();
    ResetPeak();
    double networkBytes = 0.0;
    for (auto _ : state) {
        NetworkState network;
        NetworkFileExtras extras;
        if (auto error = ReadNetworkFile(path, network, extras)) {
            state.SkipWithError(error->Message.c_str());
            break;
        }
        networkBytes = NetworkBytes(network);
        benchmark::DoNotOptimize(network.Weights(kLarge.Inputs, kLarge.Outputs));
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(bytes * static_cast<std::int64_t>(state.iterations()));
    state.counters["file_MiB"] = static_cast<double>(bytes) / kMiB;
    state.counters["network_MiB"] = networkBytes / kMiB;
    const double peak = PeakResidentBytes() - before;
    state.counters["peak_MiB"] = peak / kMiB;
    state.counters["peak_per_network"] = networkBytes > 0 ? peak / networkBytes : 0;
}

void BM_SaveNetworkFile(benchmark::State& state) {
    static const RemoveFolder removeAtExit;
    const NetworkState& network = TrainedNetwork();
    const std::string path = (Folder() / "saved.tvn").string();
    const double before = ResidentBytes() - NetworkBytes(network); // without the network
    ResetPeak();
    for (auto _ : state) {
        if (auto failure = SaveNetworkFile(path, network, NetworkFileExtras{}, "bench")) {
            state.SkipWithError(failure->c_str());
            break;
        }
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(bytes * static_cast<std::int64_t>(state.iterations()));
    state.counters["file_MiB"] = static_cast<double>(bytes) / kMiB;
    state.counters["network_MiB"] = NetworkBytes(network) / kMiB;
    const double peak = PeakResidentBytes() - before;
    state.counters["peak_MiB"] = peak / kMiB;
    state.counters["peak_per_network"] = peak / NetworkBytes(network);
}

// Opening first: its peak is measured before this process builds a network of its own.
BENCHMARK(BM_OpenNetworkFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveNetworkFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace talverwick::bench

BENCHMARK_MAIN();
