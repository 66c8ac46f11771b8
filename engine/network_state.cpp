/*
 * Sizes the network to the loaded training set, checks that the sizes still agree, and keeps the
 * run's error history. AllocateNetwork makes the unit vectors and the weight table one larger than
 * the counts, so units count from 1. NetworkMatchesTrainingSet tests those same sizes and the size
 * of PatternOrder. StartSseHistory puts epoch 0 in row 1, and AppendSseRow adds rows after it up
 * to kMaxHistoryRows, with row 0 of SseHistory always a zeroed placeholder.
 */
#include "network_state.h"

#include <algorithm>
#include <utility>

namespace talverwick {

void NetworkState::AdoptTrainingSet(TrainingSet&& set) {
    // Only the TrainingSet base is assigned, so the network, settings, run state and page flags
    // stay as they were.
    static_cast<TrainingSet&>(*this) = std::move(set);
}

void NetworkState::AllocateNetwork() {
    InputUnits.assign(static_cast<std::size_t>(NumInputs) + 1, UnitRecord{});
    OutputUnits.assign(static_cast<std::size_t>(NumOutputs) + 1, UnitRecord{});
    // The two-argument Table2D constructor value-initialises every weight, so a fresh network
    // starts with all weights zero.
    Weights = Table2D<ConnectionRecord>(NumInputs, NumOutputs);
}

bool NetworkState::NetworkMatchesTrainingSet() const {
    return InputUnits.size() == static_cast<std::size_t>(NumInputs) + 1 &&
           OutputUnits.size() == static_cast<std::size_t>(NumOutputs) + 1 &&
           Weights.Rows() == NumInputs && Weights.Cols() == NumOutputs &&
           PatternOrder.size() == static_cast<std::size_t>(NumPatterns) + 1;
}

void RunState::StartSseHistory(double startingSse) {
    SseHistory.clear();
    SseHistory.push_back(SseRecord{});
    // Row 0 is the zeroed placeholder and row 1 is epoch 0, which is why the count starts at 1.
    SseHistory.push_back(SseRecord{0.0, startingSse});
    SseRecordCount = 1;
    SseHistoryCut = false;
}

bool RunState::AppendSseRow(double epoch, double sse) {
    if (SseRecordCount >= kMaxHistoryRows) {
        SseHistoryCut = true;
        return false;
    }
    // k is the index the new row takes. With SseRecordCount 5, k is 6: the vector is cut or padded
    // to 6 elements (rows 0..5), and the push puts the row at index 6.
    const auto k = static_cast<std::size_t>(SseRecordCount) + 1;
    SseHistory.resize(k); // rows a caller left out read as zeros
    if (SseHistory.size() == SseHistory.capacity()) {
        // Doubling, but never past the largest history: a full one takes 16 MB, not 32.
        constexpr std::size_t kMostRows = std::size_t{kMaxHistoryRows} + 1;
        // Example: k = 100 at capacity 100 reserves 200, and small vectors get at least 64 slots.
        SseHistory.reserve(std::min(std::max<std::size_t>(2 * k, 64), kMostRows));
    }
    SseHistory.push_back(SseRecord{epoch, sse});
    SseRecordCount = static_cast<std::int32_t>(k);
    return true;
}

std::int32_t RunState::SseRowsInUse() const {
    // stored leaves out row 0. Taking the smaller of the count and the rows held, then clamping,
    // makes an empty vector give 0 rather than -1.
    const auto stored = static_cast<std::int64_t>(SseHistory.size()) - 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(SseRecordCount, stored), 0, kMaxHistoryRows));
}

} // namespace talverwick
