// The epoch and the evaluation sweep written plainly, one step after the other, exactly in
// the order the rules are stated. They are the yardstick for the optimised TrainEpoch and
// EvaluationSweep, which must produce the same bits.
#pragma once

#include "learning.h"

namespace talverwick {

// Shuffle, then for each pattern in PatternOrder: PresentPattern, then each output unit's
// rule (by LearningRule) in unit order.
EpochOutcome TrainEpochPlain(NetworkState& state, RandomSource& random);

// Hits = CountHits + Hits and TotalSse = TotalSse + PatternSse over the patterns in file order.
void EvaluationSweepPlain(NetworkState& state);

} // namespace talverwick
