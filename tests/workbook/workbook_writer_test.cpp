/*
 * Checks WriteWorkbook end to end by writing a synthetic network to a temporary folder and reading
 * the file back through ReadWorkbook, so every cell is compared as an independent reader sees it.
 * MakeNetwork builds the network, and WorkbookTest gives each test its own folder. Text, Number
 * and Expected turn cells and values into comparable strings. Parameterised cases check how tables
 * split across sheets under small SheetLimits. WorkbookFailureTest checks cancellation, progress
 * and failures, some in a child process with dropped privileges or a file size limit, each
 * required to leave an earlier file untouched and no temporary behind.
 */
#include "workbook_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "learning.h"
#include "workbook_reader.h"

namespace talverwick {
namespace {

namespace fs = std::filesystem;
using testing::Digits16;
using testing::ReadBook;
using testing::ReadCell;
using testing::ReadSheet;
using testing::ReadWorkbook;

constexpr double kInf = std::numeric_limits<double>::infinity();

// A trained-looking network of the given shape whose values need all their digits: sigmoid
// outputs, awkward weights, a negative-zero threshold and a three-row history.
NetworkState MakeNetwork(std::int32_t inputs, std::int32_t outputs, std::int32_t patterns) {
    NetworkState state;
    state.NumInputs = inputs;
    state.NumOutputs = outputs;
    state.NumPatterns = patterns;
    // Every pattern has one response per output, so 2 outputs over 5 patterns give 10, which the
    // Summary reports as Misses 10 minus Hits 3, or 7.
    state.TotalResponses = outputs * patterns;
    state.InputPatterns = Table2D<double>(patterns, inputs);
    state.DesiredOutputs = Table2D<double>(patterns, outputs);
    for (std::int32_t p = 1; p <= patterns; ++p) {
        for (std::int32_t i = 1; i <= inputs; ++i) {
            // sin keeps inputs within [-3, 3] with long fractions, so a cell that lost digits
            // would differ in the 16th significant digit.
            state.InputPatterns(p, i) = std::sin(7.0 * p + i) * 3.0;
        }
        for (std::int32_t j = 1; j <= outputs; ++j) {
            // Desired outputs alternate between 0 and 1 from one pattern to the next.
            state.DesiredOutputs(p, j) = (p + j) % 2;
        }
    }
    // Sized patterns + 1, matching the 1-based indexing this file uses for OutputUnits and
    // SseHistory.
    state.PatternOrder.resize(static_cast<std::size_t>(patterns) + 1);
    state.TrainingFileName = "shapes.net";
    // Comes after the counts are set and before any weight or threshold is assigned, since Weights
    // and OutputUnits are filled only after it.
    state.AllocateNetwork();
    for (std::int32_t i = 1; i <= inputs; ++i) {
        for (std::int32_t j = 1; j <= outputs; ++j) {
            state.Weights(i, j).Weight = std::cos(3.0 * i + j) / 7.0;
        }
    }
    for (std::int32_t j = 1; j <= outputs; ++j) {
        // Unit 1 gets -0.0, which Number and Expected fold to +0.0 so the sign of zero cannot fail
        // a comparison; unit 2 gets 1/3.
        state.OutputUnits[static_cast<std::size_t>(j)].Threshold = j == 1 ? -0.0 : 1.0 / (j + 1);
    }
    SetOutputTypes(state, kTypeIntDev, "Out");
    state.LearningRule = kRuleGradient;
    state.LearningRate = 0.35;
    state.HitCriterion = 0.01;
    state.MaxEpochs = 1000;
    state.PrintoutInterval = 100;
    state.StopAtMaxEpochs = 1;
    state.StopWhenAllHits = 0;
    state.RandomizeOrder = true;
    state.FreezeThresholds = false;
    state.MinStartWeight = 0.0;
    state.MaxStartWeight = 0.1;
    state.WeightSign = kSignBoth;
    state.MinStartThreshold = -0.5;
    state.MaxStartThreshold = 0.25;
    state.ThresholdSign = kSignNeg;
    state.EpochCount = 200;
    state.TotalSse = 2.0 / 3.0;
    state.Hits = 3;
    // History rows: the start value pi, then epoch 100 at 1/3 and epoch 200 at 2/3, so SSE History
    // holds three data rows in sheet rows 2 to 4.
    state.StartSseHistory(std::numbers::pi);
    state.AppendSseRow(100, 1.0 / 3.0);
    state.AppendSseRow(200, 2.0 / 3.0);
    return state;
}

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and different tests out of each
        // other's folders; remove_all clears whatever an aborted earlier run left.
        folder_ = fs::temp_directory_path() /
                  ("workbook-test-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights come back first, because a test that left the folder read-only would
        // otherwise stop remove_all; errors are ignored so cleanup never throws.
        fs::permissions(folder_, fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // Sorted so comparisons with an expected list don't depend on directory order; any leftover
    // temporary file would show up here.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

// Distinguishes a missing cell, a numeric cell and a text cell, so a number stored as text, or the
// reverse, fails visibly.
std::string Text(const ReadSheet& sheet, long row, long column) {
    const ReadCell* cell = sheet.At(row, column);
    return cell == nullptr ? "<empty>" : cell->IsNumber ? "<number>" : cell->Text;
}

// The number in a cell to 16 digits, "<text>" when the cell is no number.
std::string Number(const ReadSheet& sheet, long row, long column) {
    const ReadCell* cell = sheet.At(row, column);
    if (cell == nullptr || !cell->IsNumber) {
        return "<not a number: " + Text(sheet, row, column) + ">";
    }
    // -0.0 compares equal to 0.0, so both print as +0.0; Digits16 alone would print a leading
    // minus for -0.0.
    return cell->Number == 0.0 ? Digits16(0.0) : Digits16(cell->Number);
}

std::string Expected(double value) {
    // Same zero folding as Number, so an expected -0.0 matches a cell that came back as +0.0.
    return value == 0.0 ? Digits16(0.0) : Digits16(value);
}

// Every weight, threshold, pattern value, response and SSE row of `state` in the tables of
// `book` (one sheet each).
void ExpectTablesMatch(const ReadBook& book, NetworkState state) {
    // The state is taken by value because PresentPattern below changes the output units before
    // each row's Response and Error columns are compared.
    const ReadSheet* weights = book.Sheet("Weights");
    const ReadSheet* patterns = book.Sheet("Patterns");
    const ReadSheet* history = book.Sheet("SSE History");
    // Stops here when a table sheet is missing, since every later check dereferences these
    // pointers.
    ASSERT_TRUE(weights && patterns && history);
    const std::int32_t n = state.NumInputs;
    const std::int32_t m = state.NumOutputs;
    // Weights layout: header in row 1, one row per output unit keyed in column 1, inputs in
    // columns 2 to n+1 and the threshold in column n+2. For n = 3 the threshold is in column 5.
    EXPECT_EQ(Text(*weights, 1, 1), "Output unit");
    EXPECT_EQ(Text(*weights, 1, n + 2), "Threshold");
    for (std::int32_t j = 1; j <= m; ++j) {
        EXPECT_EQ(Number(*weights, j + 1, 1), Expected(j));
        for (std::int32_t i = 1; i <= n; ++i) {
            EXPECT_EQ(Text(*weights, 1, i + 1), "Input " + std::to_string(i));
            EXPECT_EQ(Number(*weights, j + 1, i + 1), Expected(state.Weights(i, j).Weight))
                << "weight " << i << " " << j;
        }
        EXPECT_EQ(Number(*weights, j + 1, n + 2),
                  Expected(state.OutputUnits[static_cast<std::size_t>(j)].Threshold));
    }
    EXPECT_EQ(Text(*patterns, 1, 1), "Pattern");
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        // Presents pattern p so the output units hold the activation and error that this row's
        // Response and Error columns must equal.
        PresentPattern(state, p);
        EXPECT_EQ(Number(*patterns, p + 1, 1), Expected(p));
        for (std::int32_t i = 1; i <= n; ++i) {
            EXPECT_EQ(Text(*patterns, 1, i + 1), "Input " + std::to_string(i));
            EXPECT_EQ(Number(*patterns, p + 1, i + 1), Expected(state.InputPatterns(p, i)));
        }
        for (std::int32_t j = 1; j <= m; ++j) {
            const UnitRecord& unit = state.OutputUnits[static_cast<std::size_t>(j)];
            // Each output takes three columns after the inputs: for n = 3, output 1 uses columns 5
            // to 7 and output 2 uses columns 8 to 10.
            const long c = n + 2 + 3 * (j - 1);
            EXPECT_EQ(Text(*patterns, 1, c), "Desired " + std::to_string(j));
            EXPECT_EQ(Text(*patterns, 1, c + 1), "Response " + std::to_string(j));
            EXPECT_EQ(Text(*patterns, 1, c + 2), "Error " + std::to_string(j));
            EXPECT_EQ(Number(*patterns, p + 1, c), Expected(state.DesiredOutputs(p, j)));
            EXPECT_EQ(Number(*patterns, p + 1, c + 1), Expected(unit.Activation)) << p << " " << j;
            EXPECT_EQ(Number(*patterns, p + 1, c + 2), Expected(unit.Error));
        }
    }
    EXPECT_EQ(Text(*history, 1, 1), "Epoch");
    EXPECT_EQ(Text(*history, 1, 2), "SSE");
    // SSE rows are indexed from 1; row k appears in sheet row k + 1.
    for (std::int32_t k = 1; k <= state.SseRowsInUse(); ++k) {
        const SseRecord& row = state.SseHistory[static_cast<std::size_t>(k)];
        EXPECT_EQ(Number(*history, k + 1, 1), Expected(row.Epoch));
        EXPECT_EQ(Number(*history, k + 1, 2), Expected(row.Sse));
    }
    // Header plus SseRowsInUse rows; the next row must be empty, so no stray row was written.
    EXPECT_EQ(history->At(state.SseRowsInUse() + 2, 1), nullptr);
}

TEST_F(WorkbookTest, WrittenWorkbook_HoldsEveryValueOfTheNetwork) {
    NetworkState state = MakeNetwork(3, 2, 5);
    const std::string path = Path("results.xlsx");
    const WorkbookResult result = WriteWorkbook(state, path, "2026-12-13 05:30:00");
    ASSERT_EQ(result.Outcome, WorkbookOutcome::Written) << result.Error;
    const ReadBook book = ReadWorkbook(path);
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.SheetNames(),
              (std::vector<std::string>{"Summary", "Weights", "Patterns", "SSE History"}));
    // Compares against a freshly built network of the same shape rather than against `state` after
    // the write.
    ExpectTablesMatch(book, MakeNetwork(3, 2, 5));
    // Only the workbook itself may remain in the folder.
    EXPECT_EQ(Entries(), std::vector<std::string>{"results.xlsx"});
}

// One Summary row: its label and its value as text, or as a number when `number` is set.
struct SummaryRow {
    const char* Label;
    std::string Value;
    bool IsNumber;
};

TEST_F(WorkbookTest, Summary_ListsTheSettingsAndTheOutcome) {
    NetworkState state = MakeNetwork(3, 2, 5);
    const std::string path = Path("results.xlsx");
    ASSERT_EQ(WriteWorkbook(state, path, "2026-12-13 05:30:00").Outcome, WorkbookOutcome::Written);
    const ReadBook book = ReadWorkbook(path);
    const ReadSheet* summary = book.Sheet("Summary");
    ASSERT_NE(summary, nullptr) << book.Error;
    // Listed in sheet order from row 1; numeric rows go through Expected so they compare to 16
    // digits.
    const std::vector<SummaryRow> rows = {
        {"Training file", "shapes.net", false},
        {"Inputs", Expected(3), true},
        {"Outputs", Expected(2), true},
        {"Patterns", Expected(5), true},
        {"Learning rule", "Gradient Descent Rule (Sigmoid Output)", false},
        {"Learning rate", Expected(0.35), true},
        {"Hit criterion", Expected(0.01), true},
        {"Maximum epochs", Expected(1000), true},
        {"Printout interval", Expected(100), true},
        {"Ending methods", "End after a maximum number of training epochs", false},
        {"Pattern order", "Randomized each epoch", false},
        {"Thresholds", "Trained", false},
        {"Weight start minimum", Expected(0.0), true},
        {"Weight start maximum", Expected(0.1), true},
        {"Weight start sign", "Both", false},
        {"Threshold start minimum", Expected(-0.5), true},
        {"Threshold start maximum", Expected(0.25), true},
        {"Threshold start sign", "Neg", false},
        {"Epochs trained", Expected(200), true},
        {"Total SSE", Expected(2.0 / 3.0), true},
        {"Hits", Expected(3), true},
        {"Misses", Expected(7), true},
        {"Written", "2026-12-13 05:30:00", false},
    };
    // Entry k belongs in sheet row k + 1, with the label in column 1 and the value in column 2.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const long row = static_cast<long>(k) + 1;
        EXPECT_EQ(Text(*summary, row, 1), rows[k].Label);
        EXPECT_EQ(rows[k].IsNumber ? Number(*summary, row, 2) : Text(*summary, row, 2),
                  rows[k].Value)
            << rows[k].Label;
    }
    // Row 24 stays empty here, since nothing was cut or split.
    EXPECT_EQ(summary->At(static_cast<long>(rows.size()) + 1, 1), nullptr);
}

TEST_F(WorkbookTest, CutHistory_IsNotedInTheSummary) {
    NetworkState state = MakeNetwork(2, 1, 3);
    // Marking the history as cut adds a note row right after the 23 fixed Summary rows.
    state.SseHistoryCut = true;
    const std::string path = Path("cut.xlsx");
    ASSERT_EQ(WriteWorkbook(state, path, "now").Outcome, WorkbookOutcome::Written);
    const ReadBook book = ReadWorkbook(path);
    const ReadSheet* summary = book.Sheet("Summary");
    ASSERT_NE(summary, nullptr) << book.Error;
    EXPECT_EQ(Text(*summary, 24, 1), "SSE history");
    EXPECT_EQ(Text(*summary, 24, 2), "Rows past the history's largest size were dropped");
}

TEST_F(WorkbookTest, HistorySheet_CarriesAColumnChartDrawnFromIt) {
    NetworkState state = MakeNetwork(2, 1, 3);
    const std::string path = Path("chart.xlsx");
    ASSERT_EQ(WriteWorkbook(state, path, "now").Outcome, WorkbookOutcome::Written);
    const ReadBook book = ReadWorkbook(path);
    ASSERT_NE(book.Sheet("SSE History"), nullptr) << book.Error;
    EXPECT_EQ(book.Sheet("SSE History")->Charts, 1);
    EXPECT_EQ(book.Sheet("Summary")->Charts, 0);
    // Three history rows put the chart's data in rows 2 to 4, with epochs in column A and SSE in
    // column B.
    EXPECT_EQ(book.ChartRanges,
              (std::vector<std::string>{"'SSE History'!$A$2:$A$4", "'SSE History'!$B$2:$B$4"}));
    for (const char* text : {"Total Sum Of Squared Error As A Function Of Training Sweeps",
                             "Sweeps Of Training", "Network SSE"}) {
        EXPECT_NE(std::find(book.ChartTexts.begin(), book.ChartTexts.end(), text),
                  book.ChartTexts.end())
            << text;
    }
}

TEST_F(WorkbookTest, NonFiniteValues_AreWrittenAsText) {
    NetworkState state = MakeNetwork(2, 1, 3);
    // These follow the three rows from MakeNetwork, so they land in sheet rows 5 to 7, under the
    // 2/3 row in row 4.
    state.AppendSseRow(300, kInf);
    state.AppendSseRow(301, -kInf);
    state.AppendSseRow(302, std::numeric_limits<double>::quiet_NaN());
    state.TotalSse = kInf;
    state.Weights(2, 1).Weight = -kInf;
    const std::string path = Path("overflow.xlsx");
    ASSERT_EQ(WriteWorkbook(state, path, "now").Outcome, WorkbookOutcome::Written);
    const ReadBook book = ReadWorkbook(path);
    const ReadSheet* history = book.Sheet("SSE History");
    ASSERT_NE(history, nullptr) << book.Error;
    EXPECT_EQ(Number(*history, 4, 2), Expected(2.0 / 3.0));
    EXPECT_EQ(Text(*history, 5, 2), "Infinity");
    EXPECT_EQ(Text(*history, 6, 2), "-Infinity");
    EXPECT_EQ(Text(*history, 7, 2), "NaN");
    EXPECT_EQ(Number(*history, 7, 1), Expected(302));
    // Summary row 20 is Total SSE, and Weights row 2, column 3 is weight (2, 1); both were set to
    // non-finite values above.
    EXPECT_EQ(Text(*book.Sheet("Summary"), 20, 2), "Infinity");
    EXPECT_EQ(Text(*book.Sheet("Weights"), 2, 3), "-Infinity");
}

// A decimal-comma process locale must not reach the cells.
TEST_F(WorkbookTest, GermanProcessLocale_StillWritesNumbersWithAPoint) {
    NetworkState state = MakeNetwork(3, 2, 5);
    const std::string path = Path("komma.xlsx");
    // Copied because the string setlocale returns may be overwritten by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // On failure setlocale changes nothing, so returning here before the restore leaves the locale
    // as it was.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing: run scripts/install-deps.sh";
    char probe[16];
    // The probe shows the German locale really switched printf to a decimal comma; without that,
    // the test would prove nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    const std::string decimal(probe);
    const WorkbookResult result = WriteWorkbook(state, path, "now");
    char after[16];
    std::snprintf(after, sizeof after, "%.1f", 0.5);
    // Restored before any assertion that could return early, so later tests run in the old locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(decimal, "0,5");
    EXPECT_EQ(std::string(after), "0,5") << "the writer must leave the thread's locale";
    ASSERT_EQ(result.Outcome, WorkbookOutcome::Written) << result.Error;
    const ReadBook book = ReadWorkbook(path);
    ASSERT_EQ(book.Error, "");
    ExpectTablesMatch(book, MakeNetwork(3, 2, 5));
}

// One table split over sheets of a few rows and columns.
struct SplitCase {
    const char* Name;
    std::int32_t Inputs, Outputs, Patterns;
    SheetLimits Limits;
    std::vector<std::string> Sheets;
    std::vector<std::string> SummaryNotes; // "<label>=<value>" rows past the settings
};

// Names the case in gtest's output instead of a byte dump of the struct.
void PrintTo(const SplitCase& split, std::ostream* out) {
    *out << split.Name;
}

class WorkbookSplitTest : public WorkbookTest, public ::testing::WithParamInterface<SplitCase> {};

// The cell (row, column) of table `name` (data row r >= 1, column c >= 1 after the key),
// found on whichever sheet holds it.
const ReadCell* TableCell(const ReadBook& book, const std::string& name, const SheetLimits& limits,
                          std::int64_t dataColumns, std::int64_t r, std::int64_t c,
                          std::string* keyOnSheet) {
    // One header row and one key column per sheet leave Rows-1 data rows and Columns-1 data
    // columns. The table is cut into blocks of that size, numbered row block by row block, and
    // block k past the first goes on "name (k+1)".
    const std::int64_t rowsPer = limits.Rows - 1;
    const std::int64_t columnsPer = limits.Columns - 1;
    const std::int64_t columnBlocks = (dataColumns + columnsPer - 1) / columnsPer;
    // For WideWeightsAndPatterns (limits 4 by 4, so blocks of 3 by 3), weight (1, 5) has c = 5 of
    // 6 columns. That gives 2 column blocks and index 0*2 + 4/3 = 1, so the weight sits on
    // "Weights (2)" at row 2, column 4%3+2 = 3.
    const std::int64_t index = (r - 1) / rowsPer * columnBlocks + (c - 1) / columnsPer;
    const std::string sheetName = index == 0 ? name : name + " (" + std::to_string(index + 1) + ")";
    const ReadSheet* sheet = book.Sheet(sheetName);
    if (sheet == nullptr) {
        return nullptr;
    }
    const long row = static_cast<long>((r - 1) % rowsPer + 2);
    *keyOnSheet = Number(*sheet, row, 1);
    return sheet->At(row, static_cast<long>((c - 1) % columnsPer + 2));
}

TEST_P(WorkbookSplitTest, WideOrLongTables_ContinueOnFurtherSheets) {
    const SplitCase& split = GetParam();
    NetworkState state = MakeNetwork(split.Inputs, split.Outputs, split.Patterns);
    const std::string path = Path("split.xlsx");
    // The empty braces leave the hooks at their defaults, so only the limits differ from a normal
    // write.
    ASSERT_EQ(WriteWorkbook(state, path, "now", {}, split.Limits).Outcome,
              WorkbookOutcome::Written);
    const ReadBook book = ReadWorkbook(path);
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.SheetNames(), split.Sheets);
    const ReadSheet* summary = book.Sheet("Summary");
    ASSERT_NE(summary, nullptr);
    std::vector<std::string> notes;
    // Rows after the 23 fixed Summary rows list the continuation sheets of each split table.
    for (long row = 24; summary->At(row, 1) != nullptr; ++row) {
        notes.push_back(Text(*summary, row, 1) + "=" + Text(*summary, row, 2));
    }
    EXPECT_EQ(notes, split.SummaryNotes);
    // Every weight and every pattern value, with its key repeated on its sheet.
    const std::int64_t weightColumns = split.Inputs + 1;
    for (std::int32_t j = 1; j <= split.Outputs; ++j) {
        for (std::int32_t i = 1; i <= split.Inputs; ++i) {
            std::string key;
            const ReadCell* cell =
                TableCell(book, "Weights", split.Limits, weightColumns, j, i, &key);
            ASSERT_NE(cell, nullptr) << "weight " << i << " " << j;
            EXPECT_EQ(Digits16(cell->Number), Expected(state.Weights(i, j).Weight));
            EXPECT_EQ(key, Expected(j));
        }
    }
    // Patterns have n inputs plus Desired, Response and Error per output. For
    // WideWeightsAndPatterns that is 5 + 3 = 8 columns, split into three blocks of 3, hence three
    // Patterns sheets.
    const std::int64_t patternColumns = split.Inputs + 3 * split.Outputs;
    for (std::int32_t p = 1; p <= split.Patterns; ++p) {
        PresentPattern(state, p);
        for (std::int32_t i = 1; i <= split.Inputs; ++i) {
            std::string key;
            const ReadCell* cell =
                TableCell(book, "Patterns", split.Limits, patternColumns, p, i, &key);
            ASSERT_NE(cell, nullptr) << "pattern " << p << " input " << i;
            EXPECT_EQ(Digits16(cell->Number), Expected(state.InputPatterns(p, i)));
            EXPECT_EQ(key, Expected(p));
        }
        for (std::int32_t j = 1; j <= split.Outputs; ++j) {
            std::string key;
            // The Response column of output j is data column n + 3(j-1) + 2, right after its
            // Desired column.
            const ReadCell* cell = TableCell(book, "Patterns", split.Limits, patternColumns, p,
                                             split.Inputs + 3 * (j - 1) + 2, &key);
            ASSERT_NE(cell, nullptr) << "pattern " << p << " response " << j;
            EXPECT_EQ(Digits16(cell->Number),
                      Expected(state.OutputUnits[static_cast<std::size_t>(j)].Activation));
        }
    }
}

// Each case lists the sheets expected in order and the continuation notes expected on Summary; the
// lambda names each case after its Name field.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WorkbookSplitTest,
    ::testing::Values(SplitCase{"FitsOneSheetEach",
                                2,
                                1,
                                3,
                                {4, 16},
                                {"Summary", "Weights", "Patterns", "SSE History"},
                                {}},
                      SplitCase{"WideWeightsAndPatterns",
                                5,
                                1,
                                3,
                                {4, 4},
                                {"Summary", "Weights", "Weights (2)", "Patterns", "Patterns (2)",
                                 "Patterns (3)", "SSE History"},
                                {"Weights continues on=Weights (2)",
                                 "Patterns continues on=Patterns (2), Patterns (3)"}},
                      SplitCase{"LongPatternsAndHistory",
                                1,
                                1,
                                5,
                                {3, 16},
                                {"Summary", "Weights", "Patterns", "Patterns (2)", "Patterns (3)",
                                 "SSE History", "SSE History (2)"},
                                {"Patterns continues on=Patterns (2), Patterns (3)",
                                 "SSE History continues on=SSE History (2)"}},
                      SplitCase{"WideAndLong",
                                3,
                                1,
                                3,
                                {3, 4},
                                {"Summary", "Weights", "Weights (2)", "Patterns", "Patterns (2)",
                                 "Patterns (3)", "Patterns (4)", "SSE History", "SSE History (2)"},
                                {"Weights continues on=Weights (2)",
                                 "Patterns continues on=Patterns (2), Patterns (3), Patterns (4)",
                                 "SSE History continues on=SSE History (2)"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.Name; });

// An earlier workbook at the target, and what every failure must leave of it.
class WorkbookFailureTest : public WorkbookTest {
protected:
    void WriteEarlier(const std::string& path) {
        // Plain bytes, not a workbook, so any change made by a failed write would show in
        // Contents.
        std::ofstream(path, std::ios::binary) << "earlier workbook";
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(WorkbookFailureTest, Cancel_KeepsTheEarlierFileAndLeavesNoTemporary) {
    NetworkState state = MakeNetwork(3, 2, 50);
    const std::string path = Path("results.xlsx");
    WriteEarlier(path);
    int polls = 0;
    double lastProgress = 0.0;
    WorkbookHooks hooks;
    // ShouldStop answers true from its 21st poll on, so the write is cancelled partway.
    hooks.ShouldStop = [&] { return ++polls > 20; };
    // Progress must never go back, and the last value reported before cancelling must lie between
    // 0 and 0.9.
    hooks.Progress = [&](double fraction) {
        EXPECT_GE(fraction, lastProgress);
        lastProgress = fraction;
    };
    const WorkbookResult result = WriteWorkbook(state, path, "now", hooks);
    // Cancelling is not a failure, so there is no error text.
    EXPECT_EQ(result.Outcome, WorkbookOutcome::Cancelled);
    EXPECT_EQ(result.Error, "");
    EXPECT_GT(lastProgress, 0.0);
    EXPECT_LT(lastProgress, 0.9);
    EXPECT_EQ(Contents(path), "earlier workbook");
    // Only the earlier file may be left; a temporary copy of the new workbook would appear here
    // too.
    EXPECT_EQ(Entries(), std::vector<std::string>{"results.xlsx"});
}

TEST_F(WorkbookFailureTest, Progress_RisesToOneOnSuccess) {
    NetworkState state = MakeNetwork(3, 2, 50);
    std::vector<double> seen;
    WorkbookHooks hooks;
    hooks.Progress = [&](double fraction) { seen.push_back(fraction); };
    ASSERT_EQ(WriteWorkbook(state, Path("a.xlsx"), "now", hooks).Outcome, WorkbookOutcome::Written);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Exact equality: the last report must be precisely 1.0, not a sum that falls just short.
    EXPECT_EQ(seen.back(), 1.0);
}

TEST_F(WorkbookFailureTest, FolderInTheWay_FailsWithTheReasonAndKeepsTheFolder) {
    NetworkState state = MakeNetwork(2, 1, 3);
    const std::string path = Path("results.xlsx");
    // A directory at the target path must make the write fail with the system's reason and must
    // itself stay untouched.
    fs::create_directory(path);
    const WorkbookResult result = WriteWorkbook(state, path, "now");
    EXPECT_EQ(result.Outcome, WorkbookOutcome::Failed);
    EXPECT_EQ(result.Error, path + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Entries(), std::vector<std::string>{"results.xlsx"});
}

TEST_F(WorkbookFailureTest, MissingFolder_FailsWithTheReason) {
    NetworkState state = MakeNetwork(2, 1, 3);
    const std::string path = Path("no-such-folder/results.xlsx");
    const WorkbookResult result = WriteWorkbook(state, path, "now");
    EXPECT_EQ(result.Outcome, WorkbookOutcome::Failed);
    EXPECT_EQ(result.Error, path + ": No such file or directory");
    // Nothing may be created in the existing parent folder either.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(WorkbookFailureTest, NoNetwork_FailsAndWritesNothing) {
    NetworkState state = MakeNetwork(2, 1, 3);
    // An empty weight table must be reported as no trained network, before any file is created.
    state.Weights = Table2D<ConnectionRecord>();
    const std::string path = Path("results.xlsx");
    const WorkbookResult result = WriteWorkbook(state, path, "now");
    EXPECT_EQ(result.Outcome, WorkbookOutcome::Failed);
    EXPECT_EQ(result.Error, path + ": there is no trained network to write");
    EXPECT_TRUE(Entries().empty());
}

// The write in a child process: as an ordinary user (root may write into any folder) and
// with a limit on the size of any file it writes, to stand for a full disk.
void WriteInChild(const std::string& path, rlim_t fileSizeLimit) {
    // Root ignores folder permissions, so the child switches to a non-root group and user id
    // first. The group changes before the user because setgid fails once root is gone.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::fprintf(stderr, "cannot drop root\n");
        std::_Exit(3);
    }
    if (fileSizeLimit != RLIM_INFINITY) {
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG, reported as "File too
        // large", instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A large network, 20 inputs by 5 outputs over 400 patterns, so the workbook grows past a
    // 4096-byte limit.
    NetworkState state = MakeNetwork(20, 5, 400);
    const WorkbookResult result = WriteWorkbook(state, path, "now");
    std::fprintf(stderr, "[%s]\n", result.Error.c_str());
    // _Exit skips gtest's and static cleanup in the child. Exit code 0 means the write failed as
    // wanted, and the bracketed error on stderr is what EXPECT_EXIT matches.
    std::_Exit(result.Outcome == WorkbookOutcome::Failed ? 0 : 1);
}

TEST_F(WorkbookFailureTest, ReadOnlyFolder_FailsWithTheReasonAndKeepsTheEarlierFile) {
    const std::string path = Path("results.xlsx");
    WriteEarlier(path);
    // The child runs as another user, so it needs search rights on the temporary directory to
    // reach the test folder.
    fs::permissions(fs::temp_directory_path(), fs::perms::others_exec, fs::perm_options::add);
    // Read and search only: the child can see the earlier file but can create nothing beside it.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    // The threadsafe style re-runs the test binary for the child instead of forking the current
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WriteInChild(path, RLIM_INFINITY), ::testing::ExitedWithCode(0),
                "\\[.*results.xlsx: Permission denied\\]");
    // Write rights come back before the file is read and the folder listed.
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(Contents(path), "earlier workbook");
    EXPECT_EQ(Entries(), std::vector<std::string>{"results.xlsx"});
}

TEST_F(WorkbookFailureTest, FullDisk_FailsWithTheReasonAndKeepsTheEarlierFile) {
    const std::string path = Path("results.xlsx");
    WriteEarlier(path);
    fs::permissions(fs::temp_directory_path(), fs::perms::others_exec, fs::perm_options::add);
    // Fully open so the non-root child can create files; only the size limit may stop the write.
    fs::permissions(folder_, fs::perms::all);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WriteInChild(path, 4096), ::testing::ExitedWithCode(0),
                "\\[.*results.xlsx: File too large\\]");
    EXPECT_EQ(Contents(path), "earlier workbook");
    EXPECT_EQ(Entries(), std::vector<std::string>{"results.xlsx"});
}

// A real spreadsheet program opens the workbook, where one is installed.
TEST_F(WorkbookTest, LibreOffice_OpensTheWorkbook) {
    // command -v exits non-zero when soffice is not on the PATH.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "soffice is not installed (package libreoffice-calc-nogui): the "
                        "conversion with LibreOffice is not checked";
    }
    NetworkState state = MakeNetwork(3, 2, 5);
    const std::string path = Path("calc.xlsx");
    ASSERT_EQ(WriteWorkbook(state, path, "now").Outcome, WorkbookOutcome::Written);
    // HOME points at the test folder, so anything LibreOffice writes under HOME lands there and is
    // removed with it. Converting to csv takes the first sheet, Summary.
    const std::string command = "cd '" + folder_.string() + "' && HOME='" + folder_.string() +
                                "' soffice --headless --convert-to csv calc.xlsx >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream csv(Path("calc.csv"));
    std::string first;
    std::getline(csv, first);
    // Row 1 of Summary as CSV: the label and the value joined by a comma.
    EXPECT_EQ(first, "Training file,shapes.net");
}

} // namespace
} // namespace talverwick
