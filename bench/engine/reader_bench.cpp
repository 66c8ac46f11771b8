// ReadTrainingFile on a training file of the large shape (32767 patterns of 784 inputs and
// 10 outputs, about 230 MB of text), written once per process into a temporary folder.
// Reports the reading speed and the process's peak memory against the budget of 1.2 times
// the final arrays plus the file's size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "synthetic_set.h"
#include "training_file.h"

namespace talverwick::bench {
namespace {

constexpr Shape kLarge{32767, 784, 10};

// A training file of the large shape in its own temporary folder, removed at exit.
class TemporaryTrainingFile {
public:
    TemporaryTrainingFile()
        : folder_(std::filesystem::temp_directory_path() /
                  ("talverwick-reader-bench-" + std::to_string(getpid()))),
          path_((folder_ / "large.net").string()) {
        std::filesystem::create_directories(folder_);
        Write();
        bytes_ = static_cast<std::int64_t>(std::filesystem::file_size(path_));
    }
    ~TemporaryTrainingFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TemporaryTrainingFile(const TemporaryTrainingFile&) = delete;
    TemporaryTrainingFile& operator=(const TemporaryTrainingFile&) = delete;

    const std::string& Path() const { return path_; }
    std::int64_t Bytes() const { return bytes_; }

private:
    void Write() const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr) {
            throw std::filesystem::filesystem_error("cannot create", path_, std::error_code());
        }
        WriteSyntheticText(kLarge, [file](std::string_view piece) {
            std::fwrite(piece.data(), 1, piece.size(), file);
        });
        std::fclose(file);
    }

    std::filesystem::path folder_;
    std::string path_;
    std::int64_t bytes_ = 0;
};

// Bytes of the arrays a read of the large shape leaves in the state.
double FinalArrayBytes() {
    const auto rows = static_cast<double>(kLarge.Patterns) + 1.0;
    const auto inputs = static_cast<double>(Table2D<double>::PaddedStride(kLarge.Inputs));
    const auto outputs = static_cast<double>(Table2D<double>::PaddedStride(kLarge.Outputs));
    return rows * inputs * sizeof(double) + rows * outputs * sizeof(double) +
           rows * sizeof(std::int32_t);
}

double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0; // ru_maxrss is in KiB on Linux
}

void BM_ReadTrainingFile(benchmark::State& state) {
    static const TemporaryTrainingFile file;
    for (auto _ : state) {
        NetworkState network;
        if (auto error = ReadTrainingFile(network, file.Path())) {
            state.SkipWithError(error->Message.c_str());
            break;
        }
        benchmark::DoNotOptimize(network.InputPatterns(kLarge.Patterns, kLarge.Inputs));
    }
    state.SetBytesProcessed(file.Bytes() * static_cast<std::int64_t>(state.iterations()));
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["file_MiB"] = static_cast<double>(file.Bytes()) / kMiB;
    state.counters["peak_MiB"] = PeakResidentBytes() / kMiB;
    state.counters["budget_MiB"] =
        (1.2 * FinalArrayBytes() + static_cast<double>(file.Bytes())) / kMiB;
}

BENCHMARK(BM_ReadTrainingFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace talverwick::bench

BENCHMARK_MAIN();
