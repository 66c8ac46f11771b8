// The results workbook: the network, its training and its error history as an .xlsx file with
// the sheets "Summary", "Weights", "Patterns" and "SSE History" (the last with a column chart of
// the history). Every numeric value is a number cell; a value that is not finite is the text
// "Infinity", "-Infinity" or "NaN". Tables larger than a sheet continue on further sheets
// ("Weights (2)", ...) that repeat the key column.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "network_state.h"

namespace talverwick {

// The most rows and columns of one worksheet, the header row and the key column included.
struct SheetLimits {
    std::int64_t Rows = 1'048'576;
    std::int64_t Columns = 16'384;
};

// How the writer reports and how it is stopped. Both are called on the writing thread.
struct WorkbookHooks {
    std::function<bool()> ShouldStop;              // polled between rows; true cancels the write
    std::function<void(double fraction)> Progress; // 0 to 1, rising
};

enum class WorkbookOutcome { Written, Cancelled, Failed };

// What became of a write: on Failed, Error names the file and the system's reason.
struct WorkbookResult {
    WorkbookOutcome Outcome = WorkbookOutcome::Failed;
    std::string Error;
};

// The caption of a learning rule as the setup page shows it ("Delta Rule (Binary Output)").
std::string RuleCaption(std::string_view rule);

// The text a cell holds for `value` when it is not finite ("Infinity", "-Infinity", "NaN");
// empty for a finite value.
std::string NonFiniteText(double value);

// The names of the sheets a table of `dataRows` rows and `dataColumns` columns beside its key
// column takes: `name`, then "name (2)", ... row-block by row-block, column-block by
// column-block within each row-block.
std::vector<std::string> SheetNames(const std::string& name, std::int64_t dataRows,
                                    std::int64_t dataColumns, const SheetLimits& limits);

// Writes the workbook of `state` to `path`: into a new temporary file beside it, renamed over
// `path` only when complete, so a failure or a cancel leaves any earlier file untouched and no
// temporary file behind. Numbers are written in the C numeric locale whatever the process's
// locale. The responses are those of the present network: every pattern is presented to
// `state`, which keeps its weights. `writtenAt` is the date and time the Summary gives. The
// network must match the training set.
WorkbookResult WriteWorkbook(NetworkState& state, const std::string& path,
                             const std::string& writtenAt, const WorkbookHooks& hooks = {},
                             const SheetLimits& limits = {});

} // namespace talverwick
