#include "plain_epoch.h"

namespace talverwick {

EpochOutcome TrainEpochPlain(NetworkState& state, RandomSource& random) {
    EpochOutcome outcome;
    ShufflePatternOrder(state, random);
    for (std::int32_t q = 1; q <= state.NumPatterns; ++q) {
        PresentPattern(state, state.PatternOrder[static_cast<std::size_t>(q)]);
        for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
            bool finite = true;
            if (state.LearningRule == kRuleDelta) {
                finite = DeltaRuleUpdate(state, j);
            } else if (state.LearningRule == kRuleGradient) {
                finite = SigmoidGradientUpdate(state, j);
            } else if (state.LearningRule == kRuleOrvane) {
                finite = GaussianGradientUpdate(state, j);
            }
            outcome.Overflows += finite ? 0 : 1;
        }
    }
    return outcome;
}

void EvaluationSweepPlain(NetworkState& state) {
    state.Hits = 0;
    state.TotalSse = 0.0;
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        PresentPattern(state, p);
        state.Hits = CountHits(state) + state.Hits;
        state.TotalSse = state.TotalSse + PatternSse(state);
    }
}

} // namespace talverwick
