// The one store of everything the trainer knows: the training set, the network, the
// training settings and the state of the run. One object per program, owned by the
// application and handed by reference to every page and engine routine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "learning_rules.h"

namespace talverwick {

// Largest count of output units, input units or patterns a training file may give.
inline constexpr std::int32_t kMaxCount = 32767;
// Most rows the error history keeps; row 0 is never used. Rows past it are dropped and the
// history is marked as cut.
inline constexpr std::int32_t kMaxHistoryRows = 1'000'000;

// Sign modes of the random starts, compared by exact, case-sensitive equality.
inline constexpr const char* kSignPos = "Pos";
inline constexpr const char* kSignNeg = "Neg";
inline constexpr const char* kSignBoth = "Both";

// One processing unit.
struct UnitRecord {
    std::string ActivationType; // "Binary", "IntDev", "Value"; empty until the first run
    std::string UnitLabel;      // "Out" for output units
    double NetInput = 0.0;      // net input for the pattern last presented
    double Threshold = 0.0;     // added to the net input
    double Activation = 0.0;    // activity; for input units the pattern value
    double Desired = 0.0;       // desired value for the pattern last presented
    double Error = 0.0;         // Desired - Activation
};

// One connection from an input unit to an output unit.
struct ConnectionRecord {
    double Weight = 0.0;
};

// A 2-D table indexed (0..rows, 0..cols), counting units and patterns from 1: row 0 and
// column 0 exist and stay unused. Each row is padded to a multiple of four elements and
// the storage is contiguous, so loops across a row vectorise.
template <typename T> class Table2D {
public:
    Table2D() = default;
    // A table of (0..rows, 0..cols) with every element value-initialised.
    Table2D(std::int32_t rows, std::int32_t cols) : Table2D(rows, cols, Uninitialised{}) {
        std::fill(data_.get(), data_.get() + size(), T{});
    }
    struct Uninitialised {};
    // A table whose elements the caller writes before reading (fast load of big sets).
    Table2D(std::int32_t rows, std::int32_t cols, Uninitialised)
        : rows_(rows), cols_(cols), stride_(PaddedStride(cols)),
          data_(std::make_unique_for_overwrite<T[]>(size())) {}

    Table2D(const Table2D& other) : Table2D(other.rows_, other.cols_, Uninitialised{}) {
        std::copy(other.data_.get(), other.data_.get() + size(), data_.get());
    }
    Table2D& operator=(const Table2D& other) {
        if (this != &other) {
            Table2D copy(other);
            swap(copy);
        }
        return *this;
    }
    Table2D(Table2D&&) noexcept = default;
    Table2D& operator=(Table2D&&) noexcept = default;

    T& operator()(std::int32_t r, std::int32_t c) { return data_[Offset(r, c)]; }
    const T& operator()(std::int32_t r, std::int32_t c) const { return data_[Offset(r, c)]; }
    T* Row(std::int32_t r) { return data_.get() + Offset(r, 0); }
    const T* Row(std::int32_t r) const { return data_.get() + Offset(r, 0); }

    std::int32_t Rows() const { return rows_; } // upper bound of the first index
    std::int32_t Cols() const { return cols_; } // upper bound of the second index
    std::size_t Stride() const { return stride_; }
    bool Empty() const { return !data_; }
    void swap(Table2D& other) noexcept {
        std::swap(rows_, other.rows_);
        std::swap(cols_, other.cols_);
        std::swap(stride_, other.stride_);
        std::swap(data_, other.data_);
    }

    static std::size_t PaddedStride(std::int32_t cols) {
        return (static_cast<std::size_t>(cols) + 1 + 3) / 4 * 4;
    }

private:
    std::size_t size() const { return rows_ < 0 ? 0 : (std::size_t(rows_) + 1) * stride_; }
    std::size_t Offset(std::int32_t r, std::int32_t c) const {
        return static_cast<std::size_t>(r) * stride_ + static_cast<std::size_t>(c);
    }

    std::int32_t rows_ = -1;
    std::int32_t cols_ = -1;
    std::size_t stride_ = 0;
    std::unique_ptr<T[]> data_;
};

// One row of the error history: an epoch and the total SSE at that epoch.
struct SseRecord {
    double Epoch = 0.0;
    double Sse = 0.0;
    bool operator==(const SseRecord&) const = default;
};

// The state is grouped by who writes it. NetworkState joins the groups, so every field is
// reached by its own name (state.NumInputs, state.LearningRate); a routine that needs only one
// group takes that group.

// The training set: written only by the training-file reader (ReadTrainingFile, through
// AdoptTrainingSet), except PatternOrder, which each epoch fills.
struct TrainingSet {
    std::int32_t NumOutputs = 0;            // output units (first header number)
    std::int32_t HeaderSecondValue = 0;     // second header number; kept, used by nothing
    std::int32_t NumInputs = 0;             // input units (third header number)
    std::int32_t NumPatterns = 0;           // patterns (fourth header number)
    std::int32_t TotalResponses = 0;        // NumOutputs * NumPatterns
    Table2D<double> InputPatterns;          // (0..NumPatterns, 0..NumInputs)
    Table2D<double> DesiredOutputs;         // (0..NumPatterns, 0..NumOutputs)
    std::vector<std::int32_t> PatternOrder; // presentation order of one epoch, 0..NumPatterns
};

// The network: sized by AllocateNetwork (the setup page, for a new network), its starting
// values drawn by the random starts, then changed by the epochs and the presentation of
// patterns.
struct Network {
    std::vector<UnitRecord> InputUnits;  // 0..NumInputs; only Activation is used
    std::vector<UnitRecord> OutputUnits; // 0..NumOutputs
    Table2D<ConnectionRecord> Weights;   // (0..NumInputs, 0..NumOutputs): input i to output j
};

// How the network trains: the setup page's options and the range pages write these at once;
// the run driver writes the ending methods, rate, criterion, interval and maximum when it
// accepts the setup page's boxes.
struct TrainingSettings {
    std::string LearningRule = kRuleDelta;
    double LearningRate = 0.0;
    double HitCriterion = 0.0; // an output is a hit when its squared error is below this
    std::int32_t MaxEpochs = 0;
    std::int32_t PrintoutInterval = 0;
    std::int32_t StopAtMaxEpochs = 0; // check-box value: 1 ticked, 0 clear
    std::int32_t StopWhenAllHits = 0; // check-box value: 1 ticked, 0 clear
    bool RandomizeOrder = false;
    bool FreezeThresholds = false;
    double MinStartWeight = 0.0;
    double MaxStartWeight = 0.0;
    std::string WeightSign;
    double MinStartThreshold = 0.0;
    double MaxStartThreshold = 0.0;
    std::string ThresholdSign;
};

// The run's progress: written by the run driver (the evaluation sweep fills TotalSse and
// Hits; the setup page's recompute does too).
struct RunState {
    std::int32_t EpochCount = 0;
    double TotalSse = 0.0;
    std::int32_t Hits = 0;
    // The error history: rows 1..SseRecordCount of SseHistory, row 1 being epoch 0; row 0 is
    // unused. It grows with the run and holds at most kMaxHistoryRows rows; SseHistoryCut tells
    // that rows were dropped since the history started.
    std::int32_t SseRecordCount = 0;
    std::vector<SseRecord> SseHistory;
    bool SseHistoryCut = false;
    double LastPrintedSse = 0.0; // TotalSse at the previous printout, program-wide

    // Starts a new error history whose only row is epoch 0 with `startingSse`.
    void StartSseHistory(double startingSse);
    // Appends a row to the error history. A full history drops it, marks itself as cut and
    // returns false.
    bool AppendSseRow(double epoch, double sse);
    // The rows of SseHistory a reader may take: 1..SseRowsInUse().
    std::int32_t SseRowsInUse() const;
};

// What the pages keep for each other: file names and the flags that pass between the test
// page and the setup page.
struct PageFlags {
    std::string TrainingFileName;         // bare name of the loaded training file (load page)
    std::string ResultsFileName;          // full path of the chosen report file (results page)
    std::int32_t NewRunFlag = 0;          // 1: the next run starts a new network
    std::int32_t RecomputeOnActivate = 0; // 1: the setup page re-evaluates when activated
};

// The one store of the trainer.
struct NetworkState : TrainingSet, Network, TrainingSettings, RunState, PageFlags {
    // Replaces the training set by `set` (the reader's result), keeping the network.
    void AdoptTrainingSet(TrainingSet&& set);
    // Sizes InputUnits, OutputUnits and Weights for the loaded shape, all values cleared.
    void AllocateNetwork();
    // True when units and weights have the shape of the training set.
    bool NetworkMatchesTrainingSet() const;
};

} // namespace talverwick
