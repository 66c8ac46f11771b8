// The training-file format and its reader.
//
// A training file is a stream of numbers written as text, separated by commas, blanks,
// tabs and line breaks: the number of output units M, a second header number that nothing
// uses, the number of input units N and the number of patterns P; then P x N inputs
// (pattern by pattern) and P x M desired outputs. Nothing after the last desired output is
// read. Numbers use a period as decimal point whatever the user's locale.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "network_state.h"

namespace talverwick {

// Why a file was refused. `Message` is the whole sentence shown to the user; it names the
// file, the line and item number of the first fault (where there is one) and what is wrong.
struct ReadError {
    std::string Message;
    std::int64_t Line = 0; // 1-based line of the first fault, 0 when it has none
    std::int64_t Item = 0; // 1-based item number of the first fault, 0 when it has none
};

// Parses a whole training file held in memory. `fileName` is used in error messages only.
// On success fills `set` and returns nothing; on failure returns the error and leaves `set`
// in an unspecified state.
std::optional<ReadError> ParseTrainingSet(std::string_view text, std::string_view fileName,
                                          TrainingSet& set);

// Reads the training file at `path` into the state's training set. The state changes only
// when the whole file is good: a refused file leaves the state exactly as it was. Units,
// weights, settings and counters are never touched. The caller sets TrainingFileName.
std::optional<ReadError> ReadTrainingFile(NetworkState& state, const std::string& path);

// Reads a training set written as the last section of a bigger file: from the present
// position of `file`, which has `bytes` bytes left. Lines in messages count from `firstLine`.
// After the last desired output the file holds the one item `closingWord` and nothing more.
// On failure returns the error and leaves `set` in an unspecified state.
std::optional<ReadError> ReadTrainingSetSection(std::FILE* file, std::string_view fileName,
                                                std::int64_t bytes, std::int64_t firstLine,
                                                std::string_view closingWord, TrainingSet& set);

// The four header numbers of a training file (outputs, second number, inputs, patterns).
struct TrainingFileHeader {
    std::int32_t NumOutputs = 0;
    std::int32_t HeaderSecondValue = 0;
    std::int32_t NumInputs = 0;
    std::int32_t NumPatterns = 0;
};

// Reads only the header of a training file held in memory; each of the four numbers must be
// a whole number within -32768..32767.
std::optional<ReadError> ParseTrainingFileHeader(std::string_view text, std::string_view fileName,
                                                 TrainingFileHeader& header);
// Reads only the header of the training file at `path` (the first few kilobytes).
std::optional<ReadError> ReadTrainingFileHeader(const std::string& path,
                                                TrainingFileHeader& header);

} // namespace talverwick
