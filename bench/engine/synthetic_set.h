// Synthetic training sets for the engine benchmarks: inputs uniform in [0, 1) written with
// six decimals, desired outputs 0 or 1. A set is written as training-file text and read back
// by the engine's reader, so the benchmarks run on memory laid out exactly as a loaded file's.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "network_state.h"
#include "random_source.h"

namespace talverwick::bench {

// The benchmarked shapes: patterns x inputs x outputs.
struct Shape {
    std::int32_t Patterns = 0;
    std::int32_t Inputs = 0;
    std::int32_t Outputs = 0;
};

// Writes the training-file text of the synthetic set of `shape` piece by piece (header, one
// line per pattern's inputs, one line per pattern's desired outputs). The same shape always
// gives the same text.
void WriteSyntheticText(const Shape& shape, const std::function<void(std::string_view)>& write);

// The training set and network of `shape`, built on first use and kept for the whole process.
NetworkState& SyntheticNetwork(const Shape& shape);

// Puts fresh starting weights and thresholds into `state` and sets the training settings the
// epoch benchmark uses (rule "Gradient", outputs "IntDev", rate 0.1, shuffling on).
void RestartNetwork(NetworkState& state, RandomSource& random);

// The time one epoch (training plus evaluation sweep) cannot beat on this kind of machine, in
// seconds, as the engine's speed targets quote it; 0 for shapes that have no quoted bound.
double OrderBoundSeconds(const Shape& shape);

} // namespace talverwick::bench
