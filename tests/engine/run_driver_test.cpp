/*
 * Exercises the training driver through a RecordingDisplay: ValidateSettings turns the setup
 * boxes' text into settings or into one refusal message, StartTraining and ContinueTraining
 * validate and then run, and RunTraining trains epoch by epoch, asking the display whether to
 * stop. The Driver fixture loads an example network with the setup page's defaults and hands both
 * calls a RunSeams built from a generator seeded with 1, the C-locale number reader and the
 * recording display. Tests compare epoch counts, SSE history rows, printed and final status lines,
 * and the exact order of display events. Parameter tables check that every refusal leaves the
 * state, the settings and the generator untouched.
 */
#include "run_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "learning.h"
#include "random_start.h"
#include "recording_display.h"
#include "training_file.h"

namespace talverwick {
namespace {

// The state the setup page leaves after `file` from the examples was loaded: units and
// weights sized for it and the page's default settings in place.
NetworkState LoadedState(const char* file) {
    NetworkState state;
    const auto error = ReadTrainingFile(state, std::string(TALVERWICK_EXAMPLES) + "/" + file);
    // Google Test evaluates the streamed message only when the expectation fails, so error is
    // dereferenced only when reading produced one.
    EXPECT_FALSE(error) << error->Message;
    // Sizes units and weights from the counts the file just set. The learning rate is not set
    // here; RefusedNegativeRate_CorrectsOnlyTheBoxText sees it as 0.0 after loading.
    state.AllocateNetwork();
    state.LearningRule = kRuleDelta;
    state.RandomizeOrder = true;
    state.FreezeThresholds = false;
    state.MaxStartWeight = 0.1;
    state.WeightSign = kSignBoth;
    state.ThresholdSign = kSignBoth;
    return state;
}

// The four texts fill the maximum-epochs, learning-rate, printout-interval and hit-criterion
// boxes. Check1 holds the stop-at-maximum flag, then the stop-when-all-hits flag, and both are
// checked by default; the Validation test expects them copied to StopAtMaxEpochs and
// StopWhenAllHits.
SetupBoxes Boxes(const char* sweeps, const char* rate, const char* printout, const char* hit,
                 std::int32_t atMax = 1, std::int32_t atAllHits = 1) {
    SetupBoxes boxes;
    boxes.SweepsBox = sweeps;
    boxes.LRateBox = rate;
    boxes.PrintSweepsBox = printout;
    boxes.MinErrorBox = hit;
    boxes.Check1 = {atMax, atAllHits};
    return boxes;
}

// Column 1 of the history is the epoch, column 2 the total SSE.
std::vector<double> HistoryColumn(const NetworkState& state, int column) {
    std::vector<double> values;
    // History rows are numbered from 1 to SseRecordCount, and index 0 is never read; any column
    // other than 1 yields the SSE.
    for (std::int32_t k = 1; k <= state.SseRecordCount; ++k) {
        const SseRecord& row = state.SseHistory[static_cast<std::size_t>(k)];
        values.push_back(column == 1 ? row.Epoch : row.Sse);
    }
    return values;
}

std::vector<std::int32_t> PrintedEpochs(const RecordingDisplay& display) {
    std::vector<std::int32_t> epochs;
    // Only non-final status lines are kept in Printouts, so the final display of a run never
    // appears here.
    for (const StatusLines& lines : display.Printouts) {
        epochs.push_back(lines.Epochs);
    }
    return epochs;
}

// The message about a typing mistake in a box: what is wrong, then what to type.
std::string Typo(const std::string& what, const char* kind, const char* box, const char* example) {
    // The two parts are joined by a carriage return. RateTypo("The learning-rate box is empty.")
    // gives that sentence, a carriage return, then "Please type a number in the learning-rate box,
    // for example 0.25."
    return what + "\rPlease type " + kind + " in the " + box + ", for example " + example + ".";
}
std::string EpochsTypo(const std::string& what) {
    return Typo(what, "a whole number", "maximum-epochs box", "1000");
}
std::string RateTypo(const std::string& what) {
    return Typo(what, "a number", "learning-rate box", "0.25");
}
std::string PrintoutTypo(const std::string& what) {
    return Typo(what, "a whole number", "printout-interval box", "100");
}
std::string HitTypo(const std::string& what) {
    return Typo(what, "a number", "hit-criterion box", "0.05");
}

// Values preset in the state before validation, so a test can tell a copied setting from one left
// alone; no box in the tables yields them.
constexpr double kNotCopied = -7.0;
constexpr std::int32_t kNotCopiedWhole = -7;
// The hit criterion before validation. EmptyHitBoxKeepsCriterion expects it kept when the hit box
// is empty, while the other settings are still copied.
constexpr double kCriterionBefore = 0.25;

struct ValidationCase {
    const char* name;
    SetupBoxes boxes;
    std::int32_t epochCount; // > 0: Continue Training after this many epochs
    const char* title;       // nullptr: accepted without a message
    RunMessageIcon icon;
    std::string text;
    // The box texts expected afterwards. Validation rewrites some boxes: epochs "0" becomes "1",
    // rate "-0.1" becomes "0.10", and two unchecked ending boxes become both checked. A typo is
    // left as typed.
    SetupBoxes corrected;
    // The settings copied on acceptance; a refusal leaves every one as it was.
    double rate = kNotCopied;
    std::int32_t printout = kNotCopiedWhole;
    double criterion = kCriterionBefore;
    std::int32_t maxEpochs = kNotCopiedWhole;
};

// Lets Google Test print a failing case by its name instead of its raw bytes.
void PrintTo(const ValidationCase& c, std::ostream* out) {
    *out << c.name;
}

class Validation : public testing::TestWithParam<ValidationCase> {};

TEST_P(Validation, RefusesWithoutTouchingTheStateOrCopiesExactly) {
    const ValidationCase& c = GetParam();
    NetworkState state;
    // A flag of 0 with a positive epochCount takes the continue path, where the typed maximum is
    // added to the epochs already done: 100 typed after 1050 gives MaxEpochs 1150.
    state.NewRunFlag = c.epochCount > 0 ? 0 : 1;
    state.EpochCount = c.epochCount;
    // Every copied setting starts at a sentinel, so the checks below show both a copy and its
    // absence.
    state.StopAtMaxEpochs = kNotCopiedWhole;
    state.StopWhenAllHits = kNotCopiedWhole;
    state.LearningRate = kNotCopied;
    state.PrintoutInterval = kNotCopiedWhole;
    state.HitCriterion = kCriterionBefore;
    state.MaxEpochs = kNotCopiedWhole;
    SetupBoxes boxes = c.boxes;
    RecordingDisplay display;

    const bool accepted = ValidateSettings(state, boxes, CLocaleNumberReader(), display);

    // A case with no title expects acceptance; a case with a title expects exactly one message
    // carrying that icon, title and text.
    EXPECT_EQ(accepted, c.title == nullptr);
    if (c.title == nullptr) {
        EXPECT_TRUE(display.Messages.empty());
        // Acceptance hides the run buttons and shows nothing else, while a refusal shows only its
        // message and leaves the buttons as they were.
        EXPECT_EQ(display.Log, std::vector<std::string>{"buttons hidden"});
        EXPECT_EQ(state.StopAtMaxEpochs, c.boxes.Check1[0]);
        EXPECT_EQ(state.StopWhenAllHits, c.boxes.Check1[1]);
    } else {
        ASSERT_EQ(display.Messages.size(), 1u);
        EXPECT_EQ(display.Messages[0].Icon, c.icon);
        EXPECT_EQ(display.Messages[0].Title, c.title);
        EXPECT_EQ(display.Messages[0].Text, c.text);
        EXPECT_EQ(display.Log, std::vector<std::string>{"message"}); // buttons untouched
        EXPECT_EQ(state.StopAtMaxEpochs, kNotCopiedWhole);
        EXPECT_EQ(state.StopWhenAllHits, kNotCopiedWhole);
    }
    // Validation never moves the run flag or the epoch count, whether it accepts or refuses.
    EXPECT_EQ(state.NewRunFlag, c.epochCount > 0 ? 0 : 1);
    EXPECT_EQ(state.EpochCount, c.epochCount);
    EXPECT_EQ(boxes.SweepsBox, c.corrected.SweepsBox);
    EXPECT_EQ(boxes.LRateBox, c.corrected.LRateBox);
    EXPECT_EQ(boxes.PrintSweepsBox, c.corrected.PrintSweepsBox);
    EXPECT_EQ(boxes.MinErrorBox, c.corrected.MinErrorBox);
    EXPECT_EQ(boxes.Check1, c.corrected.Check1);
    // On a refusal these stay at the sentinels, which are also the case's default expectations.
    EXPECT_EQ(state.LearningRate, c.rate);
    EXPECT_EQ(state.PrintoutInterval, c.printout);
    EXPECT_EQ(state.HitCriterion, c.criterion);
    EXPECT_EQ(state.MaxEpochs, c.maxEpochs);
}

// "0.50" in the rate box is read as 0.5, and the box text itself is kept unchanged on acceptance.
const SetupBoxes kDefaults = Boxes("1000", "0.50", "100", "0.01");
constexpr RunMessageIcon kBang = RunMessageIcon::Exclamation;
constexpr RunMessageIcon kPlain = RunMessageIcon::None;
const char* const kEpochsTitle = "Maximum Epochs";
const char* const kEpochsText = "Maximum number of training epochs must be greater than zero.";

// Epoch text is rounded half to even before the zero test, so "0.5" gives 0 and is refused, "1.5"
// and "2.5" both give 2, and printout "100.5" gives 100. Zero epochs are refused with both endings
// checked but accepted with only all-hits checked. A count must fit in 32 bits: 3e9 and -1e10 are
// out and 2147483647 is in, but on continue 2147483000 plus 1050 gives 2147484050, which is too
// large. A refusal copies none of the settings, not even boxes that parsed.
const ValidationCase kValidationCases[] = {
    {.name = "Defaults",
     .boxes = kDefaults,
     .epochCount = 0,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = kDefaults,
     .rate = 0.5,
     .printout = 100,
     .criterion = 0.01,
     .maxEpochs = 1000},
    {.name = "ZeroEpochs",
     .boxes = Boxes("0", "0.5", "100", "0.01"),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = kEpochsText,
     .corrected = Boxes("1", "0.5", "100", "0.01")},
    {.name = "NegativeEpochs",
     .boxes = Boxes("-5", "0.5", "100", "0.01"),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = kEpochsText,
     .corrected = Boxes("1", "0.5", "100", "0.01")},
    {.name = "EpochsRoundingToZero",
     .boxes = Boxes("0.4", "0.5", "100", "0.01"),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = kEpochsText,
     .corrected = Boxes("1", "0.5", "100", "0.01")},
    {.name = "HalfEpochRoundsToEvenZero",
     .boxes = Boxes("0.5", "0.5", "100", "0.01"),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = kEpochsText,
     .corrected = Boxes("1", "0.5", "100", "0.01")},
    {.name = "OneAndAHalfEpochsRoundToTwo",
     .boxes = Boxes("1.5", "0.5", "100", "0.01"),
     .epochCount = 0,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = Boxes("1.5", "0.5", "100", "0.01"),
     .rate = 0.5,
     .printout = 100,
     .criterion = 0.01,
     .maxEpochs = 2},
    {.name = "HalvesRoundToEven",
     .boxes = Boxes("2.5", "0.5", "100.5", "0.01"),
     .epochCount = 0,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = Boxes("2.5", "0.5", "100.5", "0.01"),
     .rate = 0.5,
     .printout = 100,
     .criterion = 0.01,
     .maxEpochs = 2},
    {.name = "ZeroEpochsWithOnlyAllHits",
     .boxes = Boxes("0", "0.5", "100", "0.01", 0, 1),
     .epochCount = 0,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = Boxes("0", "0.5", "100", "0.01", 0, 1),
     .rate = 0.5,
     .printout = 100,
     .criterion = 0.01,
     .maxEpochs = 0},
    {.name = "NoEndingMethod",
     .boxes = Boxes("1000", "0.5", "100", "0.01", 0, 0),
     .epochCount = 0,
     .title = "No stopping method set",
     .icon = kBang,
     .text = "At least one box for method of ending training must be checked.",
     .corrected = Boxes("1000", "0.5", "100", "0.01", 1, 1)},
    {.name = "NegativeRateCorrectsOnlyTheBox",
     .boxes = Boxes("1000", "-0.1", "100", "0.01"),
     .epochCount = 0,
     .title = "Learning Rate",
     .icon = kBang,
     .text = "Learning rate cannot be negative",
     .corrected = Boxes("1000", "0.10", "100", "0.01")},
    {.name = "ZeroRateAccepted",
     .boxes = Boxes("1000", "0", "100", "0.01"),
     .epochCount = 0,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = Boxes("1000", "0", "100", "0.01"),
     .rate = 0.0,
     .printout = 100,
     .criterion = 0.01,
     .maxEpochs = 1000},
    {.name = "EmptyHitBoxKeepsCriterion",
     .boxes = Boxes("1000", "0.5", "100", ""),
     .epochCount = 0,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = Boxes("1000", "0.5", "100", ""),
     .rate = 0.5,
     .printout = 100,
     .criterion = kCriterionBefore,
     .maxEpochs = 1000},
    {.name = "RateNotANumber",
     .boxes = Boxes("1000", "abc", "100", "0.01"),
     .epochCount = 0,
     .title = "Learning Rate",
     .icon = kBang,
     .text = RateTypo("\u201c"
                      "abc\u201d in the learning-rate box is not a number."),
     .corrected = Boxes("1000", "abc", "100", "0.01")},
    {.name = "RateNan",
     .boxes = Boxes("1000", "nan", "100", "0.01"),
     .epochCount = 0,
     .title = "Learning Rate",
     .icon = kBang,
     .text = RateTypo("\u201cnan\u201d in the learning-rate box is not a number."),
     .corrected = Boxes("1000", "nan", "100", "0.01")},
    {.name = "RateEmpty",
     .boxes = Boxes("1000", "", "100", "0.01"),
     .epochCount = 0,
     .title = "Learning Rate",
     .icon = kBang,
     .text = RateTypo("The learning-rate box is empty."),
     .corrected = Boxes("1000", "", "100", "0.01")},
    {.name = "PrintoutNotANumberCopiesNoRate",
     .boxes = Boxes("1000", "0.75", "ten", "0.01"),
     .epochCount = 0,
     .title = "Epochs Between Printouts",
     .icon = kBang,
     .text = PrintoutTypo("\u201cten\u201d in the printout-interval box is not a number."),
     .corrected = Boxes("1000", "0.75", "ten", "0.01")},
    {.name = "PrintoutEmpty",
     .boxes = Boxes("1000", "0.75", "", "0.01"),
     .epochCount = 0,
     .title = "Epochs Between Printouts",
     .icon = kBang,
     .text = PrintoutTypo("The printout-interval box is empty."),
     .corrected = Boxes("1000", "0.75", "", "0.01")},
    {.name = "BlankHitBoxCopiesNothing",
     .boxes = Boxes("1000", "0.75", "10", " "),
     .epochCount = 0,
     .title = "Hit Criterion",
     .icon = kBang,
     .text = HitTypo("\u201c \u201d in the hit-criterion box is not a number."),
     .corrected = Boxes("1000", "0.75", "10", " ")},
    {.name = "EpochsNotANumberCheckedFirst",
     .boxes = Boxes("many", "0.75", "10", "0.5"),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = EpochsTypo("\u201cmany\u201d in the maximum-epochs box is not a number."),
     .corrected = Boxes("many", "0.75", "10", "0.5")},
    {.name = "EpochsEmpty",
     .boxes = Boxes("", "0.75", "10", "0.5"),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = EpochsTypo("The maximum-epochs box is empty."),
     .corrected = Boxes("", "0.75", "10", "0.5")},
    {.name = "EpochsNotANumberWithOnlyAllHitsCheckedLast",
     .boxes = Boxes("many", "0.75", "10", "0.5", 0, 1),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = EpochsTypo("\u201cmany\u201d in the maximum-epochs box is not a number."),
     .corrected = Boxes("many", "0.75", "10", "0.5", 0, 1)},
    {.name = "EpochsOutOfRange",
     .boxes = Boxes("3e9", "0.75", "10", "0.5"),
     .epochCount = 0,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = EpochsTypo("\u201c3e9\u201d in the maximum-epochs box is too large."),
     .corrected = Boxes("3e9", "0.75", "10", "0.5")},
    {.name = "PrintoutOutOfRange",
     .boxes = Boxes("1000", "0.75", "-1e10", "0.5"),
     .epochCount = 0,
     .title = "Epochs Between Printouts",
     .icon = kBang,
     .text = PrintoutTypo("\u201c-1e10\u201d in the printout-interval box is too small."),
     .corrected = Boxes("1000", "0.75", "-1e10", "0.5")},
    {.name = "EpochsAtTheRangeEdge",
     .boxes = Boxes("2147483647", "0.5", "100", "0.01"),
     .epochCount = 0,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = Boxes("2147483647", "0.5", "100", "0.01"),
     .rate = 0.5,
     .printout = 100,
     .criterion = 0.01,
     .maxEpochs = 2147483647},
    {.name = "ContinueAddsTheEpochsDone",
     .boxes = Boxes("100", "0.5", "100", "0.01"),
     .epochCount = 1050,
     .title = nullptr,
     .icon = kPlain,
     .text = "",
     .corrected = Boxes("100", "0.5", "100", "0.01"),
     .rate = 0.5,
     .printout = 100,
     .criterion = 0.01,
     .maxEpochs = 1150},
    {.name = "ContinuePastTheRange",
     .boxes = Boxes("2147483000", "0.5", "100", "0.01"),
     .epochCount = 1050,
     .title = kEpochsTitle,
     .icon = kBang,
     .text =
         EpochsTypo("\u201c2147483000\u201d in the maximum-epochs box plus the 1050 epochs already "
                    "trained is too large."),
     .corrected = Boxes("2147483000", "0.5", "100", "0.01")},
    {.name = "ContinueOneEpochPastTheRange",
     .boxes = Boxes("2147483647", "0.5", "100", "0.01"),
     .epochCount = 1,
     .title = kEpochsTitle,
     .icon = kBang,
     .text = EpochsTypo("\u201c2147483647\u201d in the maximum-epochs box plus the 1 epoch already "
                        "trained is too large."),
     .corrected = Boxes("2147483647", "0.5", "100", "0.01")},
};

// Names each instance after its case, such as RateNan, rather than after its index.
INSTANTIATE_TEST_SUITE_P(Settings, Validation, testing::ValuesIn(kValidationCases),
                         [](const testing::TestParamInfo<ValidationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(GeneralError, HasTheFullWordingWithAnEmptyHelpReference) {
    // The detail text comes after the last line break and is followed by one space; lines are
    // separated by carriage returns.
    EXPECT_EQ(GeneralErrorText("X"),
              "This version of the code has encountered an error.\rIt would be helpful if you "
              "could report this error to the Talverwick Lite maintainers\rPlease include the "
              "following error message as well as\rwhere the error occurred and what operating "
              "system you are using:\rX ");
    EXPECT_EQ(OverflowErrorText(), "Overflow error: \rAn overflow error has occured.\rPlease "
                                   "consider decreasing the learning rate and trying again.\r");
}

// A loaded example with a fixed generator, a recording page and the C number form.
class Driver : public testing::Test {
protected:
    // Replaces the whole state, so history, epoch count and the carried SSE from earlier runs in
    // the same test are dropped.
    void Load(const char* file) { state = LoadedState(file); }
    bool Start(const SetupBoxes& settings) {
        // Settings go into the fixture's boxes before the call, so tests can read back any box
        // text the call rewrites, as with the refused negative rate.
        boxes = settings;
        return StartTraining(state, boxes, seams);
    }
    bool Continue(const SetupBoxes& settings) {
        boxes = settings;
        return ContinueTraining(state, boxes, seams);
    }

    // Each test starts from the AND example unless it calls Load.
    NetworkState state = LoadedState("and.net");
    SetupBoxes boxes;
    SeededRandomSource random{1};
    CLocaleNumberReader numbers;
    RecordingDisplay display;
    // Declared after random, numbers and display, so those members are constructed before seams is
    // built from them.
    RunSeams seams{random, numbers, display};
};

TEST_F(Driver, RunOf1000EpochsEvery100_RecordsEachPrintoutAndTheLastEpochTwice) {
    // Replays the start on a copy with a second generator seeded 1, drawing weights and then
    // thresholds, in the order the run must draw them for the epoch-0 SSE to match.
    NetworkState starts = state;
    SeededRandomSource sameRandom(1);
    RandomizeWeights(starts, sameRandom);
    RandomizeThresholds(starts, sameRandom);
    SetOutputTypes(starts, kTypeBinary, "Out");

    // Only the maximum-epochs ending is checked, so the run cannot stop early on hits and goes the
    // full 1000 epochs.
    ASSERT_TRUE(Start(Boxes("1000", "0.5", "100", "0.01", 1, 0)));

    EXPECT_EQ(state.EpochCount, 1000);
    // Twelve rows: epoch 0, one row per printout from 100 to 1000, and the final row repeating
    // epoch 1000.
    EXPECT_EQ(HistoryColumn(state, 1),
              (std::vector<double>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1000}));
    const std::vector<double> sse = HistoryColumn(state, 2);
    EXPECT_EQ(sse[0], StartingSse(starts));
    // The final display goes to Finals, not Printouts, so the ten printouts match history rows 2
    // to 11.
    ASSERT_EQ(display.Printouts.size(), 10u);
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(display.Printouts[n].Epochs, 100 * static_cast<std::int32_t>(n + 1));
        EXPECT_EQ(display.Printouts[n].TotalSse, sse[n + 1]);
    }
    EXPECT_EQ(sse[11], state.TotalSse);
    EXPECT_EQ(display.ProgressMaximum, 1000);
    EXPECT_EQ(display.ProgressValue, 1000);
    // The display is asked once for each epoch trained.
    EXPECT_EQ(display.StopQuestions, 1000);
    // The progress bar is hidden before the final status is shown, and the buttons return last.
    EXPECT_EQ(display.Log,
              (std::vector<std::string>{"clear", "buttons hidden", "run started", "status shown",
                                        "progress shown", "progress hidden", "final", "run ended",
                                        "buttons shown"}));
    // Start also sets output 1 to binary and labels it Out, matching the copy made above.
    EXPECT_EQ(state.OutputUnits[1].ActivationType, kTypeBinary);
    EXPECT_EQ(state.OutputUnits[1].UnitLabel, "Out");
}

TEST_F(Driver, ContinueAfter1050By100_TrainsTo1150AndPrintsAt1150) {
    ASSERT_TRUE(Start(Boxes("1050", "0.5", "100", "0.01", 1, 0)));
    ASSERT_EQ(state.SseRecordCount, 12); // 0, 100, ..., 1000, then 1050
    // A fresh recorder, so the checks below see only the continued run.
    display = RecordingDisplay();

    ASSERT_TRUE(Continue(Boxes("100", "0.5", "100", "0.01", 1, 0)));

    EXPECT_EQ(state.EpochCount, 1150);
    EXPECT_EQ(state.MaxEpochs, 1150);
    // Printouts count from the start of the continued run: epochs 1051 to 1150 print at the
    // hundredth epoch, 1150, and not at 1100.
    EXPECT_EQ(PrintedEpochs(display), std::vector<std::int32_t>{1150});
    const std::vector<double> epochs = HistoryColumn(state, 1);
    EXPECT_EQ(std::vector<double>(epochs.end() - 4, epochs.end()),
              (std::vector<double>{1000, 1050, 1150, 1150}));
    EXPECT_EQ(display.ProgressMaximum, 100);
    // Continuing does not clear the status lines, unlike a start.
    EXPECT_EQ(display.Log, (std::vector<std::string>{
                               "buttons hidden", "run started", "status shown", "progress shown",
                               "progress hidden", "final", "run ended", "buttons shown"}));
}

TEST_F(Driver, PrintoutEveryEpoch_LeavesChangeEmptyAtEpochOne) {
    Load("xor.net");
    ASSERT_TRUE(Start(Boxes("3", "0.5", "1", "0.01")));

    ASSERT_EQ(display.Printouts.size(), 3u);
    // At epoch 1 the change is left empty and its background kept, even with a printout every
    // epoch.
    EXPECT_FALSE(display.Printouts[0].SseChange.has_value());
    EXPECT_EQ(display.Printouts[0].ChangeBackground, StatusBackground::Keep);
    const double sse1 = display.Printouts[0].TotalSse;
    const double sse2 = display.Printouts[1].TotalSse;
    const double sse3 = display.Printouts[2].TotalSse;
    EXPECT_EQ(display.Printouts[1].SseChange, sse1 - sse2);
    // A fall in SSE, or no change at all, shows green; a rise shows red.
    EXPECT_EQ(display.Printouts[1].ChangeBackground,
              sse1 - sse2 < 0 ? StatusBackground::Red : StatusBackground::Green);
    ASSERT_EQ(display.Finals.size(), 1u);
    // The final status shows the same change as the epoch-3 printout but never colours it.
    EXPECT_EQ(display.Finals[0].SseChange, sse2 - sse3);
    EXPECT_EQ(display.Finals[0].ChangeBackground, StatusBackground::Keep);
    EXPECT_EQ(HistoryColumn(state, 1), (std::vector<double>{0, 1, 2, 3, 3}));

    display = RecordingDisplay();
    // A one-epoch run ends at epoch 1, so neither its printout nor its final line has a change,
    // even after an earlier run.
    ASSERT_TRUE(Start(Boxes("1", "0.5", "1", "0.01")));
    ASSERT_EQ(display.Finals.size(), 1u);
    EXPECT_FALSE(display.Finals[0].SseChange.has_value());
    EXPECT_FALSE(display.Printouts[0].SseChange.has_value());
}

TEST_F(Driver, FinalDisplay_ColoursHitsAndCountsMisses) {
    ASSERT_TRUE(Start(Boxes("1000", "0.5", "100", "0.01")));
    ASSERT_EQ(display.Finals.size(), 1u);
    EXPECT_EQ(display.Finals[0].Hits, 4); // AND is learnt long before 1000 epochs
    EXPECT_EQ(display.Finals[0].Misses, 0);
    EXPECT_EQ(display.Finals[0].HitsBackground, StatusBackground::Green);
    // The all-hits ending, checked by default, stops the run before the maximum.
    EXPECT_LT(state.EpochCount, 1000);

    Load("xor.net");
    display = RecordingDisplay();
    ASSERT_TRUE(Start(Boxes("20", "0.5", "100", "0.01")));
    EXPECT_EQ(display.Finals[0].Epochs, 20);
    EXPECT_EQ(display.Finals[0].Hits + display.Finals[0].Misses, 4);
    // A single-layer run cannot learn XOR, so at least one miss remains and the hits show red.
    EXPECT_EQ(display.Finals[0].HitsBackground, StatusBackground::Red);
}

TEST_F(Driver, LastPrintedSse_IsCarriedAcrossRuns) {
    Load("xor.net");
    ASSERT_TRUE(Start(Boxes("10", "0.5", "5", "0.01")));
    ASSERT_EQ(display.Printouts.size(), 2u);
    const StatusLines& first = display.Printouts[0];
    ASSERT_GT(first.TotalSse, 0.0); // XOR is never learnt by one layer
    // Nothing was printed before this run in the loaded state, so the first change is measured
    // from 0. It comes out as minus the SSE and is shown red.
    EXPECT_EQ(first.SseChange, -first.TotalSse);
    EXPECT_EQ(first.ChangeBackground, StatusBackground::Red);
    const double lastPrinted = display.Printouts[1].TotalSse;
    EXPECT_EQ(state.LastPrintedSse, lastPrinted);

    display = RecordingDisplay();
    ASSERT_TRUE(Start(Boxes("10", "0.5", "5", "0.01")));
    // A new Start does not reset the carried value: the first change of the second run is measured
    // from the previous run's last printout.
    EXPECT_EQ(display.Printouts[0].SseChange, lastPrinted - display.Printouts[0].TotalSse);
}

TEST_F(Driver, HistoryKeepsRowsPast2000WhileTrainingAndPrintingGoOn) {
    ASSERT_TRUE(Start(Boxes("2500", "0.5", "1", "0.01", 1, 0)));
    EXPECT_EQ(state.EpochCount, 2500);
    EXPECT_EQ(display.Printouts.size(), 2500u);
    ASSERT_EQ(state.SseRecordCount, 2502); // epoch 0, every epoch, the last one again
    // Row k holds epoch k - 1, so row 2001 is epoch 2000, and rows past 2000 are kept.
    EXPECT_EQ(state.SseHistory[2001].Epoch, 2000.0);
    EXPECT_EQ(state.SseHistory[2502].Epoch, 2500.0);
    EXPECT_EQ(state.SseHistory[2502].Sse, state.TotalSse);
    EXPECT_FALSE(state.SseHistoryCut);
}

TEST_F(Driver, FullHistory_DropsFurtherRowsAndIsMarkedCutUntilTheNextStart) {
    ASSERT_TRUE(Start(Boxes("10", "0.5", "1", "0.01", 1, 0)));
    // Pads the history to its capacity with made-up rows, so the continued run has no room left.
    while (state.SseRecordCount < kMaxHistoryRows) {
        state.AppendSseRow(10.0, 0.5);
    }
    const SseRecord last = state.SseHistory[kMaxHistoryRows];
    ASSERT_FALSE(state.SseHistoryCut);

    display = RecordingDisplay();
    // With the history full, each row the continued run would add is dropped and the cut flag is
    // set, while the five epochs still train and print.
    ASSERT_TRUE(Continue(Boxes("5", "0.5", "1", "0.01", 1, 0)));
    EXPECT_EQ(state.EpochCount, 15);
    EXPECT_EQ(display.Printouts.size(), 5u); // training and printing go on
    EXPECT_EQ(state.SseRecordCount, kMaxHistoryRows);
    EXPECT_EQ(state.SseHistory[kMaxHistoryRows], last);
    EXPECT_TRUE(state.SseHistoryCut);

    // A new Start empties the history and clears the cut flag: rows for 0, 5 and 10, then the
    // final row at 10.
    ASSERT_TRUE(Start(Boxes("10", "0.5", "5", "0.01", 1, 0)));
    EXPECT_EQ(HistoryColumn(state, 1), (std::vector<double>{0, 5, 10, 10}));
    EXPECT_FALSE(state.SseHistoryCut);
}

TEST(SseHistoryGrowth, GrowsWithItsRowsAndNeverReservesPastTheLargestHistory) {
    NetworkState state;
    EXPECT_EQ(state.SseHistory.capacity(), 0u); // nothing held before a run
    // Writes row 1 as epoch 0 with SSE 2.0, which the check on row 1 below expects.
    state.StartSseHistory(2.0);
    for (std::int32_t k = 2; k <= kMaxHistoryRows; ++k) {
        ASSERT_TRUE(state.AppendSseRow(double(k), 1.0 / k)) << k;
    }
    // An append past the last row reports false and leaves the count at the maximum.
    EXPECT_FALSE(state.AppendSseRow(0.0, 0.0));
    EXPECT_EQ(state.SseRecordCount, kMaxHistoryRows);
    EXPECT_EQ(state.SseRowsInUse(), kMaxHistoryRows);
    // Capacity is one more than the row count because rows start at index 1.
    EXPECT_EQ(state.SseHistory.capacity(), std::size_t{kMaxHistoryRows} + 1);
    EXPECT_EQ(state.SseHistory[1], (SseRecord{0.0, 2.0}));
    EXPECT_EQ(state.SseHistory[kMaxHistoryRows], (SseRecord{double(kMaxHistoryRows), 1e-6}));
}

TEST_F(Driver, StopRequest_EndsAnEndlessRunLikeAnEndingTest) {
    Load("xor.net");
    // Only the all-hits ending is checked and XOR is never all hit, so the 37th stop question is
    // what ends the run.
    display.StopAfter = 37;
    ASSERT_TRUE(Start(Boxes("1000", "0.5", "10", "0.01", 0, 1)));
    EXPECT_EQ(state.EpochCount, 37);
    EXPECT_EQ(display.StopQuestions, 37);
    EXPECT_EQ(PrintedEpochs(display), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(HistoryColumn(state, 1), (std::vector<double>{0, 10, 20, 30, 37}));
    // Without the maximum-epochs ending there is no progress bar, so no progress events appear.
    EXPECT_EQ(display.Log,
              (std::vector<std::string>{"clear", "buttons hidden", "run started", "status shown",
                                        "final", "run ended", "buttons shown"}));
}

TEST_F(Driver, FailureInsideTheRun_EndsTheRunOnTheDisplayAndLeavesTheButtonsHidden) {
    Load("xor.net");
    // The fifth stop question throws, after epoch 5 has been trained.
    display.FailAt = 5;
    EXPECT_THROW(Start(Boxes("1000", "0.5", "10", "0.01", 1, 0)), std::runtime_error);
    EXPECT_EQ(state.EpochCount, 5);
    // The run is ended on the display before the exception leaves Start, but the final status and
    // the buttons never come back.
    EXPECT_EQ(display.Log,
              (std::vector<std::string>{"clear", "buttons hidden", "run started", "status shown",
                                        "progress shown", "run ended"}));
}

TEST_F(Driver, RunTrainingAfterValidation_StartsAndEndsTheRunOnTheDisplayOnce) {
    for (const bool newRun : {true, false}) {
        SCOPED_TRACE(newRun ? "new run" : "continued run");
        state.NewRunFlag = newRun ? 1 : 0;
        SetupBoxes boxes = Boxes("20", "0.5", "10", "0.01", 1, 0);
        display = RecordingDisplay();
        ASSERT_TRUE(ValidateSettings(state, boxes, CLocaleNumberReader(), display));
        RunTraining(state, random, display);
        EXPECT_EQ(std::count(display.Log.begin(), display.Log.end(), "run started"), 1);
        EXPECT_EQ(std::count(display.Log.begin(), display.Log.end(), "run ended"), 1);
        // Log[0] is the buttons being hidden by validation. The status clear seen in other tests
        // comes from StartTraining, not from RunTraining.
        EXPECT_EQ(display.Log.at(1), "run started");
        EXPECT_EQ(display.Log.end()[-2], "run ended");
        EXPECT_EQ(display.Log.back(), "buttons shown");
    }
}

TEST_F(Driver, RepeatedOverflow_ShowsTheMessageOncePerRun) {
    // A rate of 1e308 drives every threshold out of the double range within two patterns.
    ASSERT_TRUE(Start(Boxes("5", "1e308", "100", "0.01", 1, 0)));
    // Training goes on through all five epochs after the overflow, and the message is shown once
    // rather than once per overflow.
    EXPECT_EQ(state.EpochCount, 5);
    ASSERT_EQ(display.Messages.size(), 1u);
    EXPECT_EQ(display.Messages[0].Icon, RunMessageIcon::None);
    EXPECT_EQ(display.Messages[0].Title, "Talverwick Lite");
    EXPECT_EQ(display.Messages[0].Text, OverflowErrorText());

    display = RecordingDisplay();
    ASSERT_TRUE(Continue(Boxes("5", "1e308", "100", "0.01", 1, 0)));
    // The message is shown again in the next run, so its once-per-run guard resets with each run.
    EXPECT_EQ(display.Messages.size(), 1u); // once again in the next run
}

TEST_F(Driver, SseThatIsNotFinite_EndsTheRunAfterThatEpoch) {
    state.DesiredOutputs(4, 1) = 1e300; // its squared error leaves the double range
    ASSERT_TRUE(Start(Boxes("1000", "0.5", "100", "0.01")));
    // The run ends after the epoch whose SSE is infinite, even though 1000 epochs were allowed.
    EXPECT_EQ(state.EpochCount, 1);
    EXPECT_TRUE(std::isinf(state.TotalSse));
    ASSERT_EQ(display.Messages.size(), 1u);
    EXPECT_EQ(display.Messages[0].Text, OverflowErrorText());
    // The row for that epoch is still recorded as the final row.
    EXPECT_EQ(HistoryColumn(state, 1), (std::vector<double>{0, 1}));
    EXPECT_EQ(display.Log.back(), "buttons shown");
}

TEST_F(Driver, PrintoutIntervalOfZeroOrLess_NeverPrints) {
    // Zero and negative intervals both turn printing off entirely.
    for (const char* interval : {"0", "-3"}) {
        SCOPED_TRACE(interval);
        display = RecordingDisplay();
        ASSERT_TRUE(Start(Boxes("50", "0.5", interval, "0.01", 1, 0)));
        EXPECT_EQ(state.EpochCount, 50);
        EXPECT_TRUE(display.Printouts.empty());
        EXPECT_EQ(state.SseRecordCount, 1); // no final row either
        EXPECT_EQ(display.Finals.size(), 1u);
    }
}

TEST_F(Driver, EpochCountAtTheThirtyTwoBitLimit_EndsTheRun) {
    Load("xor.net");
    ASSERT_TRUE(Start(Boxes("1", "0.5", "100", "0.01")));
    // Puts the count two below its limit. A continued run with zero more epochs and only the
    // all-hits ending then trains exactly the two epochs left.
    state.EpochCount = kMaxEpochCount - 2;
    ASSERT_TRUE(Continue(Boxes("0", "0.5", "100", "0.01", 0, 1)));
    EXPECT_EQ(state.EpochCount, kMaxEpochCount);

    display = RecordingDisplay();
    // Already at the limit, the run trains nothing and never asks about stopping, yet it still
    // shows its final status.
    ASSERT_TRUE(Continue(Boxes("-5", "0.5", "100", "0.01", 0, 1)));
    EXPECT_EQ(state.EpochCount, kMaxEpochCount); // no epoch left to count
    EXPECT_EQ(display.StopQuestions, 0);
    EXPECT_EQ(display.Finals.size(), 1u);
}

TEST_F(Driver, MaximumAlreadyPassed_EndsAfterOneEpoch) {
    ASSERT_TRUE(Start(Boxes("10", "0.5", "100", "0.01", 1, 0)));
    state.NewRunFlag = 0;
    state.MaxEpochs = 5; // below the 10 epochs done: the run still ends
    RunTraining(state, random, display);
    // The ending tests run only after an epoch is trained, so one epoch is added before the passed
    // maximum is noticed.
    EXPECT_EQ(state.EpochCount, 11);
}

// Every field a refused Start or Continue must leave alone, compared as a whole.
void ExpectSameState(const NetworkState& after, const NetworkState& before) {
    // Covers the run flag, the settings, the SSE state, the history and every threshold and
    // weight, indexed from 1.
    EXPECT_EQ(after.NewRunFlag, before.NewRunFlag);
    EXPECT_EQ(after.EpochCount, before.EpochCount);
    EXPECT_EQ(after.StopAtMaxEpochs, before.StopAtMaxEpochs);
    EXPECT_EQ(after.StopWhenAllHits, before.StopWhenAllHits);
    EXPECT_EQ(after.LearningRate, before.LearningRate);
    EXPECT_EQ(after.PrintoutInterval, before.PrintoutInterval);
    EXPECT_EQ(after.HitCriterion, before.HitCriterion);
    EXPECT_EQ(after.MaxEpochs, before.MaxEpochs);
    EXPECT_EQ(after.TotalSse, before.TotalSse);
    EXPECT_EQ(after.Hits, before.Hits);
    EXPECT_EQ(after.SseRecordCount, before.SseRecordCount);
    EXPECT_EQ(after.SseHistory, before.SseHistory);
    EXPECT_EQ(after.LastPrintedSse, before.LastPrintedSse);
    for (std::int32_t j = 1; j <= before.NumOutputs; ++j) {
        EXPECT_EQ(after.OutputUnits[static_cast<std::size_t>(j)].Threshold,
                  before.OutputUnits[static_cast<std::size_t>(j)].Threshold);
        for (std::int32_t i = 1; i <= before.NumInputs; ++i) {
            EXPECT_EQ(after.Weights(i, j).Weight, before.Weights(i, j).Weight);
        }
    }
}

struct RefusalCase {
    const char* name;
    SetupBoxes boxes;
    const char* title;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// A sigmoid network trained towards 900 epochs, then every kind of refusal.
class RefusedRun : public Driver, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedRun, StartOrContinue_LeavesTheTrainedNetworkAndItsSettingsUntouched) {
    // Trains with the gradient rule rather than the delta rule that LoadedState sets.
    state.LearningRule = kRuleGradient;
    ASSERT_TRUE(Start(Boxes("900", "0.5", "100", "0.01", 1, 0)));
    state.NewRunFlag = 0; // as after "Keep Current Weights And Continue Training"
    // A copy of the trained state; each refused call below must leave the state equal to it.
    const NetworkState trained = state;

    // Both calls are tried in turn on the same state, so any change left by the Start refusal
    // would also fail the Continue pass.
    for (const bool continueRun : {false, true}) {
        SCOPED_TRACE(continueRun ? "Continue" : "Start");
        display = RecordingDisplay();
        // A copy of the generator from before the call. Its next draw matches the live one's only
        // if the refused call drew nothing.
        const SeededRandomSource randomBefore = random;
        EXPECT_FALSE(continueRun ? Continue(GetParam().boxes) : Start(GetParam().boxes));

        ExpectSameState(state, trained);
        ASSERT_EQ(display.Messages.size(), 1u);
        EXPECT_EQ(display.Messages[0].Title, GetParam().title);
        EXPECT_EQ(display.Log, std::vector<std::string>{"message"}); // buttons kept, no clear
        SeededRandomSource untouched = randomBefore;
        EXPECT_EQ(random.Next(), untouched.Next()); // no value drawn
    }
}

// Each case fails on one box. The hit-criterion case has valid epochs, rate and printout before a
// bad hit box, and 9e9 epochs exceed the 32-bit range while every other box is valid.
const RefusalCase kRefusals[] = {
    {"RateNotANumber", Boxes("900", "abc", "100", "0.01"), "Learning Rate"},
    {"NegativeRate", Boxes("900", "-1", "100", "0.01"), "Learning Rate"},
    {"ZeroEpochs", Boxes("0", "0.5", "100", "0.01"), "Maximum Epochs"},
    {"NoEndingMethod", Boxes("900", "0.5", "100", "0.01", 0, 0), "No stopping method set"},
    {"HitBoxNotANumberAfterGoodBoxes", Boxes("900", "0.9", "7", "x"), "Hit Criterion"},
    {"EpochsTooLargeLast", Boxes("9e9", "0.9", "7", "0.2"), "Maximum Epochs"},
};

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedRun, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Driver, RefusedNegativeRate_CorrectsOnlyTheBoxText) {
    EXPECT_FALSE(Start(Boxes("10", "-1", "100", "0.01")));
    // The negative rate is refused, but its box is rewritten to 0.10. LearningRate keeps the 0.0
    // it had after loading, and NewRunFlag stays 0.
    EXPECT_EQ(boxes.LRateBox, "0.10");
    EXPECT_EQ(state.LearningRate, 0.0);
    EXPECT_EQ(state.NewRunFlag, 0);
}

TEST_F(Driver, SameSeed_GivesTheSameRun) {
    ASSERT_TRUE(Start(Boxes("200", "0.5", "10", "0.01", 1, 0)));
    const NetworkState first = state;
    // Reloads and starts again with a fresh generator seeded 1 in its own RunSeams, so equal
    // weights and history show that the same seed and file reproduce the run exactly.
    Load("and.net");
    SeededRandomSource again(1);
    RunSeams other{again, numbers, display};
    SetupBoxes settings = Boxes("200", "0.5", "10", "0.01", 1, 0);
    ASSERT_TRUE(StartTraining(state, settings, other));
    EXPECT_EQ(state.Weights(1, 1).Weight, first.Weights(1, 1).Weight);
    EXPECT_EQ(state.Weights(2, 1).Weight, first.Weights(2, 1).Weight);
    EXPECT_EQ(state.SseHistory, first.SseHistory);
}

} // namespace
} // namespace talverwick
