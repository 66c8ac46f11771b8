// The text of the learning-step pane: one learning step written out with its numbers.
#pragma once

#include <QString>

#include "learning_step.h"

namespace talverwick {

// How many terms of the weighted sum are written out before "…".
inline constexpr std::size_t kWrittenTerms = 8;

// The step written out: the net input term by term (the first kWrittenTerms, then "…", then
// the total), the activation formula and value, desired output, error, squared error against
// the hit criterion, and what the rule would change (shown, not applied). Every number is the
// double the engine formed, in its shortest exact form.
QString LearningStepText(const LearningStep& step, double hitCriterion);

} // namespace talverwick
