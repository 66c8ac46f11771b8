// Fuzz target: the network-file reader on an arbitrary byte buffer.
//
// Fails on a crash, a sanitizer report or leak, a refusal whose message is not a clean sentence
// naming the file, a refusal that changed the state in force, an accepted network whose shape
// is inconsistent, holds a weight or threshold that is not finite, or does not write back to
// the very bytes it was read from once written and read again, or more memory held at once than
// a cap proportional to the input's size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "allocation_cap.h"
#include "fuzz_check.h"
#include "network_file.h"

namespace talverwick::fuzz {
namespace {

// Whatever the input: line and chunk buffers for small inputs, names and messages.
constexpr std::size_t kFixedBytes = std::size_t{64} << 10;
// For each input byte: units, weights, the training set's tables and order, the history and
// the reader's line buffer of a network the input can hold.
constexpr std::size_t kBytesPerInputByte = 160;

class StringSink final : public NetworkFileSink {
public:
    bool Write(std::string_view bytes) override {
        Text.append(bytes);
        return true;
    }
    std::string Text;
};

void CheckNetwork(const NetworkState& state) {
    Check(state.NetworkMatchesTrainingSet(), "units and weights have the training set's shape");
    Check(state.TotalResponses == state.NumOutputs * state.NumPatterns,
          "TotalResponses is outputs times patterns");
    Check(state.Hits >= 0 && state.Hits <= state.TotalResponses, "hits within the responses");
    Check(state.SseRecordCount >= 0 && state.SseRecordCount <= kMaxHistoryRows &&
              state.SseRowsInUse() == state.SseRecordCount,
          "the history holds the rows it counts");
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
            Check(std::isfinite(state.Weights(i, j).Weight), "every weight is finite");
        }
    }
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        Check(std::isfinite(state.OutputUnits[static_cast<std::size_t>(j)].Threshold),
              "every threshold is finite");
    }
}

} // namespace
} // namespace talverwick::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talverwick;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NetworkState state;
    state.TrainingFileName = "in force";
    NetworkFileExtras extras;
    std::optional<ReadError> error;
    {
        const fuzz::AllocationCap cap(size, fuzz::kFixedBytes, fuzz::kBytesPerInputByte);
        error = ParseNetworkFile(text, "fuzz.tvn", state, extras);
    }
    if (error) {
        fuzz::CheckRefusal(*error, "fuzz.tvn");
        fuzz::Check(state.TrainingFileName == "in force" && state.NumInputs == 0,
                    "a refused file leaves the state as it was");
        return 0;
    }
    fuzz::CheckNetwork(state);
    fuzz::StringSink first;
    fuzz::Check(WriteNetworkFile(state, extras, "fuzz", first), "an accepted network is written");
    NetworkState again;
    NetworkFileExtras againExtras;
    fuzz::Check(!ParseNetworkFile(first.Text, "again.tvn", again, againExtras),
                "a written network reads back");
    fuzz::StringSink second;
    fuzz::Check(WriteNetworkFile(again, againExtras, "fuzz", second), "it is written again");
    fuzz::Check(first.Text == second.Text, "writing, reading and writing again keeps every byte");
    return 0;
}
