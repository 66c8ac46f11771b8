/*
 * Writes a trained network's state to an .xlsx file through libxlsxwriter in constant-memory mode.
 * WriteWorkbook builds a Plan of three TableSources whose lambdas read rows from the NetworkState
 * at write time. It creates an empty temporary file beside the target, and a Writer streams into
 * it the Summary sheet, then each table split over as many sheets as SheetLimits require, then a
 * chart of the history. Every failure or cancel inside the write is a thrown Stopped, which
 * WriteWorkbook catches to free the book and delete the temporary file. On success the file is
 * flushed and renamed over the target.
 */
#include "workbook_writer.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "learning.h"

namespace talverwick {
namespace {

constexpr const char* kSummarySheet = "Summary";
constexpr const char* kWeightsSheet = "Weights";
constexpr const char* kPatternsSheet = "Patterns";
// Contains a space, so AddHistoryChart quotes it in its cell ranges.
constexpr const char* kHistorySheet = "SSE History";
// Past this many cells the zip parts may outgrow 4 GB: the zip then uses its 64-bit form.
constexpr std::int64_t kZip64Cells = 100'000'000;

// The C numeric locale on the calling thread for the lifetime of the object: libxlsxwriter
// prints numbers with printf, which follows the thread's decimal point.
class CNumericLocale {
public:
    // Duplicates the process locale, then replaces only its numeric category with "C", so text and
    // other categories keep the process's settings. If either step fails, it falls back to a
    // locale that is "C" in every category.
    CNumericLocale() {
        base_ = duplocale(LC_GLOBAL_LOCALE);
        if (base_ != static_cast<locale_t>(nullptr)) {
            numeric_ = newlocale(LC_NUMERIC_MASK, "C", base_);
        }
        if (numeric_ != static_cast<locale_t>(nullptr)) {
            // A successful newlocale takes over the base it was given, so base_ is cleared here to
            // keep the destructor from freeing it twice.
            base_ = static_cast<locale_t>(nullptr); // now owned by numeric_
            previous_ = uselocale(numeric_);
        } else {
            numeric_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            previous_ = uselocale(numeric_);
        }
    }
    // Puts the thread's previous locale back before freeing the one in use. base_ is still set
    // only when newlocale failed and left the duplicate with us.
    ~CNumericLocale() {
        uselocale(previous_);
        freelocale(numeric_);
        if (base_ != static_cast<locale_t>(nullptr)) {
            freelocale(base_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t base_ = static_cast<locale_t>(nullptr);
    locale_t numeric_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

// The blocks a table of `total` items falls into when a sheet holds `perSheet` of them.
std::int64_t Blocks(std::int64_t total, std::int64_t perSheet) {
    // Ceiling division: 20,000 columns at 16,383 per sheet give 2 blocks. A zero or negative total
    // still gives one block, so an empty table gets one sheet with its headers. perSheet must be
    // positive.
    return total <= 0 ? 1 : (total + perSheet - 1) / perSheet;
}

// One table: a key column and `Columns` data columns over `Rows` rows.
struct TableSource {
    std::string Name;
    std::string KeyHeader;
    std::int64_t Rows = 0;
    std::int64_t Columns = 0;
    std::function<std::string(std::int64_t column)> Header; // data column 0..Columns-1
    // Fills the key and the data cells of row 0..Rows-1.
    std::function<void(std::int64_t row, double& key, std::vector<double>& cells)> FillRow;
};

// Why a write stopped early.
struct Stopped {
    WorkbookOutcome Outcome;
    std::string Reason;
};

class Writer {
public:
    // Keeps hooks_ by reference, so the hooks must outlive the Writer; WriteWorkbook's parameter
    // does.
    Writer(lxw_workbook* book, const WorkbookHooks& hooks, const SheetLimits& limits,
           std::int64_t totalCells)
        : book_(book), hooks_(hooks), limits_(limits), totalCells_(totalCells) {}

    // A null sheet from libxlsxwriter, such as for a repeated or invalid name, ends the write as
    // Failed.
    lxw_worksheet* AddSheet(const std::string& name) {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
        if (sheet == nullptr) {
            throw Stopped{WorkbookOutcome::Failed, Reason("cannot add the sheet " + name)};
        }
        return sheet;
    }

    void Text(lxw_worksheet* sheet, std::int64_t row, std::int64_t column,
              const std::string& text) {
        Check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                     static_cast<lxw_col_t>(column), text.c_str(), nullptr));
    }

    // A NaN or infinite value becomes a text cell, because it cannot be stored as a number.
    void Number(lxw_worksheet* sheet, std::int64_t row, std::int64_t column, double value) {
        if (!std::isfinite(value)) {
            Text(sheet, row, column, NonFiniteText(value));
            return;
        }
        Check(worksheet_write_number(sheet, static_cast<lxw_row_t>(row),
                                     static_cast<lxw_col_t>(column), value, nullptr));
    }

    // Writes `table` over as many sheets as it needs; returns the first sheet.
    lxw_worksheet* Table(const TableSource& table) {
        // One row is taken by the header and one column by the key. With the default limits, that
        // leaves 1,048,575 data rows and 16,383 data columns per sheet.
        const std::int64_t rowsPerSheet = limits_.Rows - 1;
        const std::int64_t columnsPerSheet = limits_.Columns - 1;
        const std::int64_t columnBlocks = Blocks(table.Columns, columnsPerSheet);
        const std::vector<std::string> names =
            SheetNames(table.Name, table.Rows, table.Columns, limits_);
        // Sized for the whole row, because FillRow always fills every column, even when this sheet
        // shows only a slice of them.
        std::vector<double> cells(static_cast<std::size_t>(table.Columns));
        lxw_worksheet* first = nullptr;
        for (std::size_t s = 0; s < names.size(); ++s) {
            lxw_worksheet* sheet = AddSheet(names[s]);
            if (first == nullptr) {
                first = sheet;
            }
            // Sheet s is mapped the same way SheetNames orders names: column blocks vary fastest.
            // With 10 rows and 20,000 columns there are 2 column blocks, so s=1 gives row block 0
            // and column block 1. That sheet shows data columns 16,383 to 19,999 as its columns 1
            // to 3,617.
            const std::int64_t rowBlock = static_cast<std::int64_t>(s) / columnBlocks;
            const std::int64_t columnBlock = static_cast<std::int64_t>(s) % columnBlocks;
            const std::int64_t firstRow = rowBlock * rowsPerSheet;
            const std::int64_t endRow = std::min(table.Rows, firstRow + rowsPerSheet);
            const std::int64_t firstColumn = columnBlock * columnsPerSheet;
            const std::int64_t endColumn = std::min(table.Columns, firstColumn + columnsPerSheet);
            Text(sheet, 0, 0, table.KeyHeader);
            for (std::int64_t c = firstColumn; c < endColumn; ++c) {
                Text(sheet, 0, c - firstColumn + 1, table.Header(c));
            }
            for (std::int64_t r = firstRow; r < endRow; ++r) {
                // Cancel is polled once per row, so a cancel takes effect within one row's work.
                StopIfAsked();
                double key = 0.0;
                table.FillRow(r, key, cells);
                const std::int64_t sheetRow = r - firstRow + 1;
                Number(sheet, sheetRow, 0, key);
                for (std::int64_t c = firstColumn; c < endColumn; ++c) {
                    Number(sheet, sheetRow, c - firstColumn + 1,
                           cells[static_cast<std::size_t>(c)]);
                }
                // The key cell is counted with the slice's data cells; the header cells are not
                // counted.
                Advance(endColumn - firstColumn + 1);
            }
        }
        return first;
    }

    void StopIfAsked() {
        // An empty ShouldStop means the write is never cancelled.
        if (hooks_.ShouldStop && hooks_.ShouldStop()) {
            throw Stopped{WorkbookOutcome::Cancelled, {}};
        }
    }

    // The share of the cells written so far; writing the cells is most of the work, packing
    // the file the rest.
    void Advance(std::int64_t cells) {
        // Cell writing is mapped onto 0 to 0.9, and the last tenth is reported only after the
        // rename. With 1,000 total cells, 500 done reports 0.45. The max with 1 avoids a division
        // by zero when there are no cells.
        done_ += cells;
        if (hooks_.Progress) {
            hooks_.Progress(0.9 * static_cast<double>(done_) /
                            static_cast<double>(std::max<std::int64_t>(totalCells_, 1)));
        }
    }

    static std::string Reason(const std::string& what) { return what; }

private:
    // errno is read before any other call can change it. When errno is set, its system text
    // replaces libxlsxwriter's own message.
    void Check(lxw_error error) {
        if (error != LXW_NO_ERROR) {
            const int saved = errno;
            std::string reason = lxw_strerror(error);
            if (saved != 0) {
                reason = std::strerror(saved);
            }
            throw Stopped{WorkbookOutcome::Failed, reason};
        }
    }

    lxw_workbook* book_;
    const WorkbookHooks& hooks_;
    SheetLimits limits_;
    std::int64_t totalCells_;
    std::int64_t done_ = 0;
};

// Joins the enabled stop conditions with "; ", and gives "None" when neither is set.
std::string EndingMethods(const NetworkState& state) {
    std::string text;
    if (state.StopAtMaxEpochs != 0) {
        text = "End after a maximum number of training epochs";
    }
    if (state.StopWhenAllHits != 0) {
        text += text.empty() ? "" : "; ";
        text += "End when there are all hits and no misses";
    }
    return text.empty() ? std::string("None") : text;
}

// Starts at `from`, so a call with 1 skips a table's first sheet and lists only its continuations.
std::string JoinNames(const std::vector<std::string>& names, std::size_t from) {
    std::string text;
    for (std::size_t k = from; k < names.size(); ++k) {
        text += k == from ? "" : ", ";
        text += names[k];
    }
    return text;
}

std::string Numbered(const char* word, std::int64_t n) {
    return std::string(word) + " " + std::to_string(n);
}

// The sheets, in their order, for the present state.
struct Plan {
    TableSource Weights;
    TableSource Patterns;
    TableSource History;
};

// The lambdas capture `state` by reference, so the Plan must not outlive it. Each row is read as
// it is written, not when the plan is made. Units and patterns are numbered from 1, so table row r
// is unit or pattern r+1.
Plan MakePlan(NetworkState& state) {
    const std::int32_t inputs = state.NumInputs;
    const std::int32_t outputs = state.NumOutputs;
    Plan plan;

    plan.Weights.Name = kWeightsSheet;
    plan.Weights.KeyHeader = "Output unit";
    plan.Weights.Rows = outputs;
    plan.Weights.Columns = std::int64_t{inputs} + 1;
    plan.Weights.Header = [inputs](std::int64_t c) {
        return c < inputs ? Numbered("Input", c + 1) : std::string("Threshold");
    };
    plan.Weights.FillRow = [&state, inputs](std::int64_t r, double& key,
                                            std::vector<double>& cells) {
        const auto j = static_cast<std::int32_t>(r + 1);
        key = j;
        for (std::int32_t i = 1; i <= inputs; ++i) {
            cells[static_cast<std::size_t>(i - 1)] = state.Weights(i, j).Weight;
        }
        // The threshold follows the weights, in cell index `inputs`, which is why Columns is
        // inputs+1.
        cells[static_cast<std::size_t>(inputs)] =
            state.OutputUnits[static_cast<std::size_t>(j)].Threshold;
    };

    plan.Patterns.Name = kPatternsSheet;
    plan.Patterns.KeyHeader = "Pattern";
    plan.Patterns.Rows = state.NumPatterns;
    // Input columns come first, then a Desired/Response/Error triple per output. With 2 inputs,
    // column 5 gives k=3 and the header "Desired 2".
    plan.Patterns.Columns = std::int64_t{inputs} + 3 * std::int64_t{outputs};
    plan.Patterns.Header = [inputs](std::int64_t c) {
        if (c < inputs) {
            return Numbered("Input", c + 1);
        }
        const std::int64_t k = c - inputs;
        const char* const words[3] = {"Desired", "Response", "Error"};
        return Numbered(words[k % 3], k / 3 + 1);
    };
    plan.Patterns.FillRow = [&state, inputs, outputs](std::int64_t r, double& key,
                                                      std::vector<double>& cells) {
        const auto p = static_cast<std::int32_t>(r + 1);
        key = p;
        // Presenting the pattern sets each output unit's Activation and Error, which are read
        // below. It must therefore come before the loop over outputs.
        PresentPattern(state, p);
        const double* row = state.InputPatterns.Row(p);
        for (std::int32_t i = 1; i <= inputs; ++i) {
            cells[static_cast<std::size_t>(i - 1)] = row[i];
        }
        for (std::int32_t j = 1; j <= outputs; ++j) {
            const UnitRecord& unit = state.OutputUnits[static_cast<std::size_t>(j)];
            // The start of output j's triple. With 2 inputs, output 2 fills cells 5, 6 and 7.
            const std::size_t at = static_cast<std::size_t>(inputs + 3 * (j - 1));
            cells[at] = state.DesiredOutputs(p, j);
            cells[at + 1] = unit.Activation;
            cells[at + 2] = unit.Error;
        }
    };

    plan.History.Name = kHistorySheet;
    plan.History.KeyHeader = "Epoch";
    plan.History.Rows = state.SseRowsInUse();
    plan.History.Columns = 1;
    plan.History.Header = [](std::int64_t) { return std::string("SSE"); };
    plan.History.FillRow = [&state](std::int64_t r, double& key, std::vector<double>& cells) {
        // History entries are numbered from 1, like units and patterns.
        const SseRecord& row = state.SseHistory[static_cast<std::size_t>(r + 1)];
        key = row.Epoch;
        cells[0] = row.Sse;
    };
    return plan;
}

// Counts data and key cells, but not headers, for the progress total and the zip64 decision.
std::int64_t Cells(const TableSource& table) {
    return table.Rows * (table.Columns + 1);
}

// Writes one label and value per row. Both lambdas share and advance the same row counter.
void WriteSummary(Writer& out, lxw_worksheet* sheet, const NetworkState& state,
                  const std::string& writtenAt, const Plan& plan, const SheetLimits& limits) {
    std::int64_t row = 0;
    auto text = [&](const char* label, const std::string& value) {
        out.Text(sheet, row, 0, label);
        out.Text(sheet, row, 1, value);
        ++row;
    };
    auto number = [&](const char* label, double value) {
        out.Text(sheet, row, 0, label);
        out.Number(sheet, row, 1, value);
        ++row;
    };
    text("Training file", state.TrainingFileName);
    number("Inputs", state.NumInputs);
    number("Outputs", state.NumOutputs);
    number("Patterns", state.NumPatterns);
    text("Learning rule", RuleCaption(state.LearningRule));
    number("Learning rate", state.LearningRate);
    number("Hit criterion", state.HitCriterion);
    number("Maximum epochs", state.MaxEpochs);
    number("Printout interval", state.PrintoutInterval);
    text("Ending methods", EndingMethods(state));
    text("Pattern order", state.RandomizeOrder ? "Randomized each epoch" : "As in the file");
    text("Thresholds", state.FreezeThresholds ? "Held constant" : "Trained");
    number("Weight start minimum", state.MinStartWeight);
    number("Weight start maximum", state.MaxStartWeight);
    text("Weight start sign", state.WeightSign);
    number("Threshold start minimum", state.MinStartThreshold);
    number("Threshold start maximum", state.MaxStartThreshold);
    text("Threshold start sign", state.ThresholdSign);
    number("Epochs trained", state.EpochCount);
    number("Total SSE", state.TotalSse);
    number("Hits", state.Hits);
    // Widened to 64 bits before subtracting, so the difference cannot overflow a 32-bit int.
    number("Misses", std::int64_t{state.TotalResponses} - state.Hits);
    text("Written", writtenAt);
    // Uses the same SheetNames call as Writer::Table, so the listed continuation sheets match the
    // sheets actually written.
    for (const TableSource* table : {&plan.Weights, &plan.Patterns, &plan.History}) {
        const std::vector<std::string> names =
            SheetNames(table->Name, table->Rows, table->Columns, limits);
        if (names.size() > 1) {
            const std::string label = table->Name + " continues on";
            text(label.c_str(), JoinNames(names, 1));
        }
    }
    if (state.SseHistoryCut) {
        text("SSE history", "Rows past the history's largest size were dropped");
    }
}

// A column chart of the history beside its table, titled as the graph page.
void AddHistoryChart(lxw_workbook* book, lxw_worksheet* sheet, std::int64_t rows) {
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
    // Data starts on sheet row 2 below the header, so 50 history rows give the range $A$2:$A$51.
    // An empty history is clamped to $A$2:$A$2.
    const std::string last = std::to_string(std::max<std::int64_t>(rows, 1) + 1);
    const std::string quoted = std::string("'") + kHistorySheet + "'!";
    const std::string categories = "=" + quoted + "$A$2:$A$" + last;
    const std::string values = "=" + quoted + "$B$2:$B$" + last;
    lxw_chart_series* series = chart_add_series(chart, categories.c_str(), values.c_str());
    chart_series_set_name(series, "SSE");
    chart_title_set_name(chart, "Total Sum Of Squared Error As A Function Of Training Sweeps");
    chart_axis_set_name(chart->x_axis, "Sweeps Of Training");
    chart_axis_set_name(chart->y_axis, "Network SSE");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    lxw_chart_options options{};
    options.x_scale = 2.0;
    options.y_scale = 1.5;
    // Anchored at row 1, column 3 (cell D2), beside the two table columns. It is twice the default
    // width and 1.5 times the default height.
    worksheet_insert_chart_opt(sheet, 1, 3, chart, &options);
}

// A name for the temporary file beside `target` that no file has yet; the file is created
// empty. Throws the system's reason when the folder takes no new file.
std::string CreateTemporaryBeside(const std::filesystem::path& target) {
    // Shared by every call, so two names made in the same process and tick still differ.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name is a dot, the target's file name, the process id, the clock stamp modulo
        // 100,000, the counter and ".tmp". It sits in the target's own folder, so the final rename
        // stays on one file system.
        std::string name(1, '.');
        name.append(target.filename().string())
            .append(".")
            .append(std::to_string(getpid()))
            .append("-")
            .append(std::to_string(stamp % 100000))
            .append("-")
            .append(std::to_string(counter++))
            .append(".tmp");
        const std::string path = (folder / name).string();
        // O_EXCL makes creation fail if the name exists. That case moves on to the next counter
        // value, and any other error ends the write.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        if (errno != EEXIST) {
            throw Stopped{WorkbookOutcome::Failed, std::strerror(errno)};
        }
    }
    // Reached only after 100 names in a row already existed.
    throw Stopped{WorkbookOutcome::Failed, std::strerror(EEXIST)};
}

// Flushes the finished file to the disk before it takes the target's name.
void SyncFile(const std::string& path) {
    // Reopened only to fsync. errno is saved before close, which may change it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Stopped{WorkbookOutcome::Failed, std::strerror(errno)};
    }
    const int result = fsync(fd);
    const int saved = errno;
    close(fd);
    if (result != 0) {
        throw Stopped{WorkbookOutcome::Failed, std::strerror(saved)};
    }
}

} // namespace

// An unknown rule is returned unchanged as its own caption.
std::string RuleCaption(std::string_view rule) {
    if (rule == kRuleDelta) {
        return "Delta Rule (Binary Output)";
    }
    if (rule == kRuleGradient) {
        return "Gradient Descent Rule (Sigmoid Output)";
    }
    if (rule == kRuleOrvane) {
        return "Gradient Descent Rule (Gaussian Output)";
    }
    return std::string(rule);
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return {};
}

std::vector<std::string> SheetNames(const std::string& name, std::int64_t dataRows,
                                    std::int64_t dataColumns, const SheetLimits& limits) {
    // The sheet count is row blocks times column blocks. For example, 2,000,000 rows and 5 columns
    // at the defaults give 2 × 1 sheets: "Patterns" and "Patterns (2)".
    const std::int64_t sheets =
        Blocks(dataRows, limits.Rows - 1) * Blocks(dataColumns, limits.Columns - 1);
    std::vector<std::string> names{name};
    for (std::int64_t k = 2; k <= sheets; ++k) {
        names.push_back(name + " (" + std::to_string(k) + ")");
    }
    return names;
}

WorkbookResult WriteWorkbook(NetworkState& state, const std::string& path,
                             const std::string& writtenAt, const WorkbookHooks& hooks,
                             const SheetLimits& limits) {
    // Held for the whole function, because workbook_close, where the numbers are formatted, runs
    // near the end.
    const CNumericLocale cLocale;
    const std::filesystem::path target(path);
    std::string temporary;
    lxw_workbook* book = nullptr;
    auto failure = [&](const std::string& reason) {
        return WorkbookResult{WorkbookOutcome::Failed, path + ": " + reason};
    };
    // Checked before anything is created on disk, so this return leaves nothing to clean up.
    if (!state.NetworkMatchesTrainingSet()) {
        return failure("there is no trained network to write");
    }
    try {
        std::error_code error;
        // The error_code form keeps a missing target from throwing. A directory target is refused
        // with the EISDIR text.
        if (std::filesystem::is_directory(target, error)) {
            throw Stopped{WorkbookOutcome::Failed, std::strerror(EISDIR)};
        }
        temporary = CreateTemporaryBeside(target);
        const Plan plan = MakePlan(state);
        const std::int64_t cells = Cells(plan.Weights) + Cells(plan.Patterns) + Cells(plan.History);
        lxw_workbook_options options{};
        // In constant-memory mode, rows are written out as they are completed, so each sheet must
        // be filled in ascending row order. Writer::Table and WriteSummary both do this.
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = cells > kZip64Cells ? LXW_TRUE : LXW_FALSE;
        book = workbook_new_opt(temporary.c_str(), &options);
        if (book == nullptr) {
            // libxlsxwriter may leave errno at zero, so ENOMEM stands in as the reason.
            throw Stopped{WorkbookOutcome::Failed, std::strerror(errno != 0 ? errno : ENOMEM)};
        }
        Writer out(book, hooks, limits, cells);
        // Added first, so Summary is the workbook's first sheet.
        WriteSummary(out, out.AddSheet(kSummarySheet), state, writtenAt, plan, limits);
        out.Table(plan.Weights);
        out.Table(plan.Patterns);
        lxw_worksheet* history = out.Table(plan.History);
        // The chart goes on the first History sheet, the one Table returned.
        AddHistoryChart(book, history, plan.History.Rows);
        // The last cancel point: once the close starts, the write runs to the end or fails.
        out.StopIfAsked();
        // Cleared so that `saved` reflects only what workbook_close set.
        errno = 0;
        const lxw_error closed = workbook_close(book);
        const int saved = errno;
        // workbook_close frees the book whatever its result, so it is cleared to keep the handler
        // below from freeing it again.
        book = nullptr;
        if (closed != LXW_NO_ERROR) {
            throw Stopped{WorkbookOutcome::Failed,
                          saved != 0 ? std::strerror(saved) : lxw_strerror(closed)};
        }
        // Flushed before the rename, so the target name never points at data that is not yet on
        // the disk. The rename then replaces any earlier file in one step.
        SyncFile(temporary);
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            throw Stopped{WorkbookOutcome::Failed, std::strerror(errno)};
        }
        if (hooks.Progress) {
            hooks.Progress(1.0);
        }
        return {WorkbookOutcome::Written, {}};
    } catch (const Stopped& stopped) {
        // Frees only a book that was never closed, removes the temporary file, and reports a
        // cancel without error text. A failure is reported with the target path as a prefix.
        if (book != nullptr) {
            lxw_workbook_free(book);
        }
        if (!temporary.empty()) {
            unlink(temporary.c_str());
        }
        if (stopped.Outcome == WorkbookOutcome::Cancelled) {
            return {WorkbookOutcome::Cancelled, {}};
        }
        return failure(stopped.Reason);
    }
}

} // namespace talverwick
