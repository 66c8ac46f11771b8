/*
 * Builds the benchmark networks from generated text. WriteSyntheticText streams a header line and
 * then one line per pattern from a fixed-seed generator. BuildNetwork collects that text, parses
 * it with the engine's training-file reader and allocates a network on it. SyntheticNetwork keeps
 * one such network per shape for the rest of the process. RestartNetwork resets a kept network's
 * starting weights, thresholds and training settings before a run.
 */
#include "synthetic_set.h"

#include <charconv>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>

#include "learning.h"
#include "random_start.h"
#include "training_file.h"

namespace talverwick::bench {
namespace {

// Goes through text and the reader rather than filling a TrainingSet directly; a parse error
// becomes a runtime_error carrying the reader's message, with "synthetic.net" as the name the
// reader is given.
std::unique_ptr<NetworkState> BuildNetwork(const Shape& shape) {
    std::string text;
    WriteSyntheticText(shape, [&text](std::string_view piece) { text.append(piece); });
    TrainingSet set;
    if (auto error = ParseTrainingSet(text, "synthetic.net", set)) {
        throw std::runtime_error(error->Message);
    }
    auto state = std::make_unique<NetworkState>();
    state->AdoptTrainingSet(std::move(set));
    state->AllocateNetwork();
    return state;
}

} // namespace

void WriteSyntheticText(const Shape& shape, const std::function<void(std::string_view)>& write) {
    // Header fields are outputs, 0, inputs, patterns: Shape{2000, 200, 10} gives "10, 0, 200,
    // 2000".
    write(std::to_string(shape.Outputs) + ", 0, " + std::to_string(shape.Inputs) + ", " +
          std::to_string(shape.Patterns) + "\n");
    // The fixed seed makes every call with the same shape write the same text; inputs and desired
    // outputs come from this one stream, inputs first.
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> input(0.0, 1.0);
    std::string line;
    for (std::int32_t p = 1; p <= shape.Patterns; ++p) {
        line.clear();
        for (std::int32_t i = 1; i <= shape.Inputs; ++i) {
            char number[32];
            // Six fixed decimals of a value in [0, 1), such as "0.123457", fit the 32-byte buffer.
            const auto end = std::to_chars(number, number + sizeof number, input(random),
                                           std::chars_format::fixed, 6);
            line.append(number, end.ptr);
            line += i == shape.Inputs ? '\n' : ',';
        }
        write(line);
    }
    for (std::int32_t p = 1; p <= shape.Patterns; ++p) {
        line.clear();
        for (std::int32_t j = 1; j <= shape.Outputs; ++j) {
            // A desired output is 0 or 1 by the parity of the next raw 64-bit draw.
            line += random() % 2 == 0 ? '0' : '1';
            line += j == shape.Outputs ? '\n' : ',';
        }
        write(line);
    }
}

NetworkState& SyntheticNetwork(const Shape& shape) {
    static std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>,
                    std::unique_ptr<NetworkState>>
        built;
    // operator[] inserts an empty pointer for a new shape; if BuildNetwork throws, the slot stays
    // empty and the next call builds again.
    auto& slot = built[{shape.Patterns, shape.Inputs, shape.Outputs}];
    if (!slot) {
        slot = BuildNetwork(shape);
    }
    return *slot;
}

void RestartNetwork(NetworkState& state, RandomSource& random) {
    // The starting ranges, [0, 0.1] with both signs, are set before the two randomising calls draw
    // from `random`.
    state.MinStartWeight = 0.0;
    state.MaxStartWeight = 0.1;
    state.WeightSign = kSignBoth;
    state.MinStartThreshold = 0.0;
    state.MaxStartThreshold = 0.1;
    state.ThresholdSign = kSignBoth;
    RandomizeWeights(state, random);
    RandomizeThresholds(state, random);
    state.LearningRule = kRuleGradient;
    SetOutputTypes(state, kTypeIntDev, "Out");
    state.LearningRate = 0.1;
    state.HitCriterion = 0.1;
    state.RandomizeOrder = true;
    state.FreezeThresholds = false;
}

double OrderBoundSeconds(const Shape& shape) {
    // Only these two shapes have a bound; any other shape gives 0.
    if (shape.Patterns == 2000 && shape.Inputs == 200 && shape.Outputs == 10) {
        return 0.5e-3;
    }
    if (shape.Patterns == 32767 && shape.Inputs == 784 && shape.Outputs == 10) {
        return 31e-3;
    }
    return 0.0;
}

} // namespace talverwick::bench
