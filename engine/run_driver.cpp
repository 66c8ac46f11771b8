#include "run_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "learning.h"
#include "random_start.h"

namespace talverwick {

namespace {

constexpr char kLineBreak = '\r';
constexpr const char* kOpenQuote = "\u201c";
constexpr const char* kCloseQuote = "\u201d";

// Names of the boxes in the plain descriptions of the general error message.
constexpr const char* kSweepsBoxName = "maximum-epochs box";
constexpr const char* kLRateBoxName = "learning-rate box";
constexpr const char* kPrintSweepsBoxName = "printout-interval box";
constexpr const char* kMinErrorBoxName = "hit-criterion box";

// A box text that cannot be converted; it abandons the checks of ValidateSettings.
struct BoxTextError {
    std::string Description;
};

std::string Quoted(std::string_view text) {
    return kOpenQuote + std::string(text) + kCloseQuote;
}

// Converts box texts, throwing BoxTextError with a plain description on failure.
class BoxConverter {
public:
    explicit BoxConverter(const BoxNumberReader& numbers) : numbers_(numbers) {}

    double Number(const std::string& text, const char* box) const {
        if (text.empty()) {
            throw BoxTextError{std::string("The ") + box + " is empty."};
        }
        const std::optional<double> value = numbers_.ReadNumber(text);
        if (!value) {
            throw BoxTextError{Quoted(text) + " in the " + box + " is not a number."};
        }
        return *value;
    }

    // The box's number plus `added`, rounded half to even, within the 32-bit range.
    std::int32_t Whole(const std::string& text, const char* box, std::int32_t added = 0) const {
        const std::optional<std::int32_t> whole =
            WholeNumber32(Number(text, box) + static_cast<double>(added));
        if (!whole) {
            std::string what = Quoted(text) + " in the " + box;
            if (added != 0) {
                what += " plus the " + std::to_string(added) + " epochs already trained";
            }
            throw BoxTextError{what + " is outside the range of whole numbers (-2147483648 to "
                                      "2147483647)."};
        }
        return *whole;
    }

private:
    const BoxNumberReader& numbers_;
};

void Refuse(RunDisplay& display, const char* title, const char* text) {
    display.ShowMessage(RunMessageIcon::Exclamation, title, text);
}

// The checks and copies of ValidateSettings, in their order. Conversion failures throw.
bool CheckAndCopySettings(NetworkState& state, SetupBoxes& boxes, const BoxConverter& convert,
                          RunDisplay& display) {
    state.StopAtMaxEpochs = boxes.Check1[0];
    state.StopWhenAllHits = boxes.Check1[1];
    // A maximum that rounds below 1 could never be reached by a run.
    if (state.StopAtMaxEpochs == 1 &&
        RoundHalfEven(convert.Number(boxes.SweepsBox, kSweepsBoxName)) < 1.0) {
        Refuse(display, "Maximum Epochs",
               "Maximum number of training epochs must be greater than zero.");
        boxes.SweepsBox = std::string("1"); // a whole new string: g++ 12 misjudges assign()
        return false;
    }
    if (state.StopAtMaxEpochs == 0 && state.StopWhenAllHits == 0) {
        Refuse(display, "No stopping method set",
               "At least one box for method of ending training must be checked.");
        boxes.Check1 = {1, 1};
        return false;
    }
    const double rate = convert.Number(boxes.LRateBox, kLRateBoxName);
    if (rate < 0.0) {
        Refuse(display, "Learning Rate", "Learning rate cannot be negative");
        state.LearningRate = 0.1;
        boxes.LRateBox =
            std::string("0.10"); // in the C form; the page shows it in its locale's form
        return false;
    }
    state.LearningRate = rate;
    state.PrintoutInterval = convert.Whole(boxes.PrintSweepsBox, kPrintSweepsBoxName);
    if (!boxes.MinErrorBox.empty()) {
        state.HitCriterion = convert.Number(boxes.MinErrorBox, kMinErrorBoxName);
    }
    // A continued run trains the box's number of epochs beyond those already done.
    state.MaxEpochs = convert.Whole(boxes.SweepsBox, kSweepsBoxName,
                                    state.NewRunFlag == 1 ? 0 : state.EpochCount);
    display.SetRunButtonsVisible(false);
    return true;
}

std::string OutOfMemoryText() {
    return std::string("Out of memory error: ") + kLineBreak +
           "Please try closing some applications and retrying." + kLineBreak;
}

// Gives the output units the type of the rule in force; an unknown rule changes nothing.
void SetOutputTypesForRule(NetworkState& state) {
    if (const LearningRule* rule = FindLearningRule(state.LearningRule)) {
        SetOutputTypes(state, rule->UnitType, "Out");
    }
}

// One run of RunTraining with its local values.
class TrainingRun {
public:
    TrainingRun(NetworkState& state, RandomSource& random, RunDisplay& display)
        : state_(state), random_(random), display_(display) {}

    void Run() {
        display_.SetStatusVisible(true);
        if (state_.NewRunFlag == 1) {
            state_.EpochCount = 0;
        }
        if (state_.EpochCount == 0) {
            RecordStart();
        }
        StartProgress();
        TrainUntilDone();
        if (showProgress_) {
            display_.HideProgress();
        }
        ShowFinal();
        if (printCounter_ < state_.PrintoutInterval) {
            AppendHistoryRow(false);
        }
        display_.SetRunButtonsVisible(true);
    }

private:
    // Row 1 of a new history: epoch 0 and the SSE of the network as it starts.
    void RecordStart() {
        SetOutputTypesForRule(state_);
        state_.SseRecordCount = 1;
        state_.SseHistory[1][1] = 0.0;
        state_.SseHistory[1][2] = StartingSse(state_);
    }

    void StartProgress() {
        showProgress_ = state_.StopAtMaxEpochs == 1;
        if (showProgress_) {
            const std::int64_t left = std::int64_t{state_.MaxEpochs} - state_.EpochCount;
            progressMaximum_ = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(left, 1, std::numeric_limits<std::int32_t>::max()));
            display_.StartProgress(progressMaximum_);
        }
    }

    void TrainUntilDone() {
        // A network already at the largest epoch count cannot count another epoch.
        bool done = state_.EpochCount == kMaxEpochCount;
        while (!done) {
            TrainOneEpoch();
            if (printCounter_ == state_.PrintoutInterval) {
                Printout();
            }
            const bool stop = display_.StopRequested();
            done = stop || EndingTestHolds();
        }
    }

    void TrainOneEpoch() {
        SetOutputTypesForRule(state_);
        ++state_.EpochCount;
        ++printCounter_;
        if (showProgress_ && progressValue_ < progressMaximum_) {
            display_.SetProgress(++progressValue_);
        }
        const EpochOutcome outcome = TrainEpoch(state_, random_);
        EvaluationSweep(state_);
        if (outcome.Overflows > 0) {
            ReportOverflow();
        }
        if (!std::isfinite(state_.TotalSse)) {
            sseNotFinite_ = true;
            ReportOverflow();
        }
    }

    // The overflow message, once per run.
    void ReportOverflow() {
        if (!overflowShown_) {
            overflowShown_ = true;
            display_.ShowMessage(RunMessageIcon::None, kProgramTitle, OverflowErrorText());
        }
    }

    bool EndingTestHolds() const {
        return (state_.StopAtMaxEpochs == 1 && state_.EpochCount >= state_.MaxEpochs) ||
               (state_.Hits == state_.TotalResponses && state_.StopWhenAllHits == 1) ||
               sseNotFinite_ || state_.EpochCount == kMaxEpochCount;
    }

    void Printout() {
        sseChange_ = state_.LastPrintedSse - state_.TotalSse;
        state_.LastPrintedSse = state_.TotalSse;
        printCounter_ = 0;
        StatusLines lines = CurrentLines(StatusMoment::Printout);
        if (state_.EpochCount != 1) {
            lines.SseChange = sseChange_;
            lines.ChangeBackground =
                sseChange_ < 0.0 ? StatusBackground::Red : StatusBackground::Green;
        }
        display_.ShowStatus(lines);
        AppendHistoryRow(true);
    }

    void ShowFinal() {
        StatusLines lines = CurrentLines(StatusMoment::Final);
        if (state_.EpochCount > 1) {
            lines.SseChange = sseChange_;
        }
        lines.HitsBackground =
            state_.Hits == state_.TotalResponses ? StatusBackground::Green : StatusBackground::Red;
        display_.ShowStatus(lines);
    }

    StatusLines CurrentLines(StatusMoment moment) const {
        StatusLines lines;
        lines.Moment = moment;
        lines.Epochs = state_.EpochCount;
        lines.TotalSse = state_.TotalSse;
        lines.Hits = state_.Hits;
        lines.Misses = state_.TotalResponses - state_.Hits;
        return lines;
    }

    // Appends (EpochCount, TotalSse) while the history has room; a printout's row also sets
    // the change in SSE from the row before it.
    void AppendHistoryRow(bool setChange) {
        if (state_.SseRecordCount >= kMaxHistoryRows) {
            return;
        }
        const std::int32_t k = ++state_.SseRecordCount;
        auto& row = state_.SseHistory[static_cast<std::size_t>(k)];
        row[1] = static_cast<double>(state_.EpochCount);
        row[2] = state_.TotalSse;
        if (setChange && k > 2) {
            sseChange_ = state_.SseHistory[static_cast<std::size_t>(k) - 1][2] - state_.TotalSse;
        }
    }

    NetworkState& state_;
    RandomSource& random_;
    RunDisplay& display_;
    std::int32_t printCounter_ = 0;
    double sseChange_ = 0.0;
    bool showProgress_ = false;
    std::int32_t progressMaximum_ = 1;
    std::int32_t progressValue_ = 0;
    bool overflowShown_ = false;
    bool sseNotFinite_ = false;
};

} // namespace

std::string GeneralErrorText(std::string_view description) {
    const std::string helpReference; // the trainer has no help file
    return std::string("This version of the code has encountered an error.") + kLineBreak +
           "It would be helpful if you could report this error to " + kMaintainerContact +
           kLineBreak + "Please include the following error message as well as" + kLineBreak +
           "where the error occured and what version of windows you are using:" + kLineBreak +
           std::string(description) + " " + helpReference;
}

std::string OverflowErrorText() {
    return std::string("Overflow error: ") + kLineBreak + "An overflow error has occured." +
           kLineBreak + "Please consider decreasing the learning rate and trying again." +
           kLineBreak;
}

bool ValidateSettings(NetworkState& state, SetupBoxes& boxes, const BoxNumberReader& numbers,
                      RunDisplay& display) {
    try {
        return CheckAndCopySettings(state, boxes, BoxConverter(numbers), display);
    } catch (const BoxTextError& error) {
        display.ShowMessage(RunMessageIcon::None, kProgramTitle,
                            GeneralErrorText(error.Description));
    } catch (const std::bad_alloc&) {
        display.ShowMessage(RunMessageIcon::None, kProgramTitle, OutOfMemoryText());
    }
    return false;
}

void RunTraining(NetworkState& state, RandomSource& random, RunDisplay& display) {
    TrainingRun(state, random, display).Run();
}

bool StartTraining(NetworkState& state, SetupBoxes& boxes, const RunSeams& seams) {
    state.NewRunFlag = 1;
    seams.Display.ClearStatus();
    RandomizeWeights(state, seams.Random);
    RandomizeThresholds(state, seams.Random);
    if (!ValidateSettings(state, boxes, seams.Numbers, seams.Display)) {
        return false;
    }
    RunTraining(state, seams.Random, seams.Display);
    return true;
}

bool ContinueTraining(NetworkState& state, SetupBoxes& boxes, const RunSeams& seams) {
    state.NewRunFlag = 0;
    if (!ValidateSettings(state, boxes, seams.Numbers, seams.Display)) {
        return false;
    }
    RunTraining(state, seams.Random, seams.Display);
    return true;
}

} // namespace talverwick
