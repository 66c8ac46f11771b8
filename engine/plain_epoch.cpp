/*
 * Trains one epoch and sweeps for hits and SSE, one plain step at a time, working only on the
 * shared NetworkState.
 */
#include "plain_epoch.h"

namespace talverwick {

EpochOutcome TrainEpochPlain(NetworkState& state, RandomSource& random) {
    EpochOutcome outcome;
    // An unknown rule name gives null: patterns are still presented, but no unit learns.
    const LearningRule* rule = FindLearningRule(state.LearningRule);
    ShufflePatternOrder(state, random);
    for (std::int32_t q = 1; q <= state.NumPatterns; ++q) {
        PresentPattern(state, state.PatternOrder[static_cast<std::size_t>(q)]);
        for (std::int32_t j = 1; j <= state.NumOutputs && rule != nullptr; ++j) {
            // Each false result from LearnUnit counts as one overflow.
            outcome.Overflows += LearnUnit(state, j, *rule) ? 0 : 1;
        }
    }
    return outcome;
}

void EvaluationSweepPlain(NetworkState& state) {
    state.Hits = 0;
    state.TotalSse = 0.0;
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        // The sweep takes patterns in file order, not in PatternOrder.
        PresentPattern(state, p);
        state.Hits = CountHits(state) + state.Hits;
        state.TotalSse = state.TotalSse + PatternSse(state);
    }
}

} // namespace talverwick
