// The error history as comma-separated values: a header line "epoch,sse", then one line per
// row, each line ended by CR LF. Numbers take their shortest exact form with a period as
// decimal point whatever the locale; a value that is not finite is "Infinity", "-Infinity"
// or "NaN".
#pragma once

#include <string>
#include <vector>

#include "network_state.h"

namespace talverwick {

std::string SseHistoryCsv(const std::vector<SseRecord>& rows);

} // namespace talverwick
