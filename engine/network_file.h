// The network file (.tvn): a trained network saved with everything needed to open it again
// and train on exactly as if it had never stopped. docs/network-file.md describes the format.
//
// A network file is line-oriented text with a period as decimal point whatever the user's
// locale. Numbers are written in the shortest form that reads back to the same double, so
// every value comes back bit for bit; non-finite values (only in the error history and the
// totals) are written as inf, -inf and nan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "network_state.h"
#include "random_source.h"
#include "run_driver.h"
#include "training_file.h"

namespace talverwick {

// The file name extension of network files, with its period.
inline constexpr const char* kNetworkFileExtension = ".tvn";
// The format version this program writes, and the newest it reads.
inline constexpr std::int32_t kNetworkFileVersion = 1;
// The first word of every network file.
inline constexpr const char* kNetworkFileMagic = "talverwick-network-file";

// Where the writer's bytes go, in pieces of about a megabyte.
class NetworkFileSink {
public:
    virtual ~NetworkFileSink() = default;
    // Writes all of `bytes`; false when it cannot.
    virtual bool Write(std::string_view bytes) = 0;
};

// What a network file holds besides the state: the setup page's box texts and ending methods
// of the last run, and the generator's state (RandomSource::StateText).
struct NetworkFileExtras {
    SetupBoxes Boxes;
    std::string GeneratorState; // empty: the generator could not tell its state
};

// Writes the whole network file for `state` to `sink`. `programVersion` goes into the first
// line. Returns false as soon as the sink refuses a write.
bool WriteNetworkFile(const NetworkState& state, const NetworkFileExtras& extras,
                      std::string_view programVersion, NetworkFileSink& sink);

// Saves the network file at `path` atomically: the bytes go to a temporary file beside it,
// which then replaces `path`. On failure returns a message naming the path and the reason, and
// any earlier file at `path` is left as it was.
std::optional<std::string> SaveNetworkFile(const std::string& path, const NetworkState& state,
                                           const NetworkFileExtras& extras,
                                           std::string_view programVersion);

// Reads the network file at `path`. When the whole file is good, replaces the state's training
// set, network, settings, run state, TrainingFileName and NewRunFlag, fills `extras`, and
// returns nothing; the results file name and RecomputeOnActivate stay. A refused file (the
// message names the file, the line and what is wrong) leaves `state` and `extras` exactly as
// they were.
std::optional<ReadError> ReadNetworkFile(const std::string& path, NetworkState& state,
                                         NetworkFileExtras& extras);

// The same for a network file held in memory; `fileName` is used in messages only.
std::optional<ReadError> ParseNetworkFile(std::string_view text, std::string_view fileName,
                                          NetworkState& state, NetworkFileExtras& extras);

// Puts a generator state read from a network file back into `random`. An empty state, or a
// generator that cannot take it, leaves `random` as it was; returns whether it was taken.
bool RestoreGeneratorState(const NetworkFileExtras& extras, RandomSource& random);

} // namespace talverwick
