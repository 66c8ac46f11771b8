#include "network_state.h"

#include <utility>

namespace talverwick {

void NetworkState::AdoptTrainingSet(TrainingSet&& set) {
    NumOutputs = set.NumOutputs;
    HeaderSecondValue = set.HeaderSecondValue;
    NumInputs = set.NumInputs;
    NumPatterns = set.NumPatterns;
    TotalResponses = set.TotalResponses;
    InputPatterns = std::move(set.InputPatterns);
    DesiredOutputs = std::move(set.DesiredOutputs);
    PatternOrder = std::move(set.PatternOrder);
}

void NetworkState::AllocateNetwork() {
    InputUnits.assign(static_cast<std::size_t>(NumInputs) + 1, UnitRecord{});
    OutputUnits.assign(static_cast<std::size_t>(NumOutputs) + 1, UnitRecord{});
    Weights = Table2D<ConnectionRecord>(NumInputs, NumOutputs);
}

bool NetworkState::NetworkMatchesTrainingSet() const {
    return InputUnits.size() == static_cast<std::size_t>(NumInputs) + 1 &&
           OutputUnits.size() == static_cast<std::size_t>(NumOutputs) + 1 &&
           Weights.Rows() == NumInputs && Weights.Cols() == NumOutputs &&
           PatternOrder.size() == static_cast<std::size_t>(NumPatterns) + 1;
}

} // namespace talverwick
