/*
 * Checks the setup page's boxes, puts accepted settings into the state, and trains epoch by epoch
 * until an ending test holds. StartTraining and ContinueTraining both go through CheckedSettings,
 * which turns any refusal or failure into a single message and no settings, so only accepted
 * settings reach Commit. StartTraining also draws new weights and thresholds before it commits.
 * TrainingRun then trains, prints status every PrintoutInterval epochs and appends rows to the SSE
 * history. The file also builds the texts of the refusal, overflow and general error messages.
 */
#include "run_driver.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <new>

#include "counted.h"
#include "learning.h"
#include "random_start.h"

namespace talverwick {

namespace {

// Every message breaks its lines with a carriage return alone.
constexpr char kLineBreak = '\r';
constexpr const char* kOpenQuote = "\u201c";
constexpr const char* kCloseQuote = "\u201d";

// A box text that cannot be used; it abandons the checks of ValidateSettings.
struct BoxTextError {
    // Thrown, so a conversion nested deep in the checks stops CheckSettings at once.
    BoxTextRefusal Refusal;
};

std::string Quoted(std::string_view text) {
    return kOpenQuote + std::string(text) + kCloseQuote;
}

// The box's name in running text.
const char* BoxName(SetupBox box) {
    switch (box) {
    case SetupBox::Sweeps:
        return "maximum-epochs box";
    case SetupBox::LRate:
        return "learning-rate box";
    case SetupBox::PrintSweeps:
        return "printout-interval box";
    case SetupBox::MinError:
        return "hit-criterion box";
    }
    // Reached only for a value outside the enum's named ones.
    return "box";
}

const std::string& TextOf(const SetupBoxes& boxes, SetupBox box) {
    switch (box) {
    case SetupBox::Sweeps:
        return boxes.SweepsBox;
    case SetupBox::LRate:
        return boxes.LRateBox;
    case SetupBox::PrintSweeps:
        return boxes.PrintSweepsBox;
    case SetupBox::MinError:
        break;
    }
    // MinError, and any unnamed value, fall through to the hit-criterion box.
    return boxes.MinErrorBox;
}

// Converts box texts, throwing BoxTextError on a text that is not a usable number.
class BoxConverter {
public:
    BoxConverter(const SetupBoxes& boxes, const BoxNumberReader& numbers)
        : boxes_(boxes), numbers_(numbers) {}

    double Number(SetupBox box) const {
        const std::string& text = TextOf(boxes_, box);
        if (text.empty()) {
            // An empty text is refused before the reader sees it; EpochsAdded is 0 because nothing
            // was added.
            throw BoxTextError{{box, BoxTextFault::Empty, text, 0}};
        }
        const std::optional<double> value = numbers_.ReadNumber(text);
        if (!value) {
            throw BoxTextError{{box, BoxTextFault::NotANumber, text, 0}};
        }
        return *value;
    }

    // The box's number plus `added`, rounded half to even, within the 32-bit range.
    std::int32_t Whole(SetupBox box, std::int32_t added = 0) const {
        const double sum = Number(box) + static_cast<double>(added);
        const std::optional<std::int32_t> whole = WholeNumber32(sum);
        if (!whole) {
            // The sign of the sum picks the fault. A continued run with 2000000000 in the box and
            // 200000000 epochs done sums past the 32-bit maximum, so it is TooLarge and the
            // message names the added epochs.
            const BoxTextFault fault = sum > 0.0 ? BoxTextFault::TooLarge : BoxTextFault::TooSmall;
            throw BoxTextError{{box, fault, TextOf(boxes_, box), added}};
        }
        return *whole;
    }

private:
    const SetupBoxes& boxes_;
    const BoxNumberReader& numbers_;
};

// The settings a run takes from the page, checked and converted.
struct RunSettings {
    std::int32_t StopAtMaxEpochs = 0;
    std::int32_t StopWhenAllHits = 0;
    double LearningRate = 0.0;
    std::int32_t PrintoutInterval = 0;
    double HitCriterion = 0.0;
    std::int32_t MaxEpochs = 0;
};

void Refuse(RunDisplay& display, const char* title, const char* text) {
    display.ShowMessage(RunMessageIcon::Exclamation, title, text);
}

// The checks of the settings in their order, for a new network (`newRun`) or the present
// one. Nothing is written into the state; a refused check corrects `boxes` and gives nothing.
// Conversion failures throw.
std::optional<RunSettings> CheckSettings(const NetworkState& state, bool newRun, SetupBoxes& boxes,
                                         RunDisplay& display, const BoxNumberReader& numbers) {
    const BoxConverter convert(boxes, numbers);
    RunSettings settings;
    // The check-box values are taken as they are: 1 ticked, 0 clear.
    settings.StopAtMaxEpochs = boxes.Check1[0];
    settings.StopWhenAllHits = boxes.Check1[1];
    // A maximum that rounds below 1 could never be reached by a run.
    if (settings.StopAtMaxEpochs == 1 && RoundHalfEven(convert.Number(SetupBox::Sweeps)) < 1.0) {
        // Example: 0.4 in the box rounds to 0 and is refused.
        Refuse(display, "Maximum Epochs",
               "Maximum number of training epochs must be greater than zero.");
        boxes.SweepsBox = std::string("1"); // a whole new string: g++ 12 misjudges assign()
        return std::nullopt;
    }
    // Each refusal writes a usable value back into the boxes and returns at once, so one call
    // shows at most one message.
    if (settings.StopAtMaxEpochs == 0 && settings.StopWhenAllHits == 0) {
        Refuse(display, "No stopping method set",
               "At least one box for method of ending training must be checked.");
        // Both stopping methods are ticked for the next try.
        boxes.Check1 = {1, 1};
        return std::nullopt;
    }
    // A rate that is empty or not a number throws here, only after the stopping checks have
    // passed.
    settings.LearningRate = convert.Number(SetupBox::LRate);
    if (settings.LearningRate < 0.0) {
        Refuse(display, "Learning Rate", "Learning rate cannot be negative");
        boxes.LRateBox =
            std::string("0.10"); // in the C form; the page shows it in its locale's form
        return std::nullopt;
    }
    // The printout interval is rounded to a whole 32-bit number; an unusable text throws.
    settings.PrintoutInterval = convert.Whole(SetupBox::PrintSweeps);
    // An empty hit-criterion box keeps the criterion in force.
    settings.HitCriterion =
        boxes.MinErrorBox.empty() ? state.HitCriterion : convert.Number(SetupBox::MinError);
    // A continued run trains the box's number of epochs beyond those already done.
    settings.MaxEpochs = convert.Whole(SetupBox::Sweeps, newRun ? 0 : state.EpochCount);
    return settings;
}

std::string OutOfMemoryText() {
    return std::string("Out of memory error: ") + kLineBreak +
           "Please try closing some applications and retrying." + kLineBreak;
}

// The checked settings, or nothing after the one message that refused them. A failure that
// is no typing mistake abandons the checks with the out-of-memory or the general message.
std::optional<RunSettings> CheckedSettings(const NetworkState& state, bool newRun,
                                           SetupBoxes& boxes, const BoxNumberReader& numbers,
                                           RunDisplay& display) {
    try {
        // Only BoxTextError, bad_alloc and other std::exception types are caught; anything else
        // passes on to the caller.
        return CheckSettings(state, newRun, boxes, display, numbers);
    } catch (const BoxTextError& error) {
        display.RefuseBoxText(error.Refusal);
    } catch (const std::bad_alloc&) {
        display.ShowMessage(RunMessageIcon::None, kProgramTitle, OutOfMemoryText());
    } catch (const std::exception& error) {
        display.ShowMessage(RunMessageIcon::None, kProgramTitle, GeneralErrorText(error.what()));
    }
    // Reached after any caught failure, so the caller gets the same empty result as after a
    // refused check.
    return std::nullopt;
}

// Puts accepted settings in force and hides the run buttons for the run.
void Commit(NetworkState& state, const RunSettings& settings, RunDisplay& display) {
    state.StopAtMaxEpochs = settings.StopAtMaxEpochs;
    state.StopWhenAllHits = settings.StopWhenAllHits;
    state.LearningRate = settings.LearningRate;
    state.PrintoutInterval = settings.PrintoutInterval;
    state.HitCriterion = settings.HitCriterion;
    state.MaxEpochs = settings.MaxEpochs;
    // The buttons come back only when a run ends normally, in TrainingRun::Run.
    display.SetRunButtonsVisible(false);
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
        display_.RunStarted();
        // RunEnded is sent on both paths, so the display leaves its running state even when a step
        // throws. The buttons are shown again only after a normal end.
        try {
            RunSteps();
        } catch (...) {
            display_.RunEnded();
            throw;
        }
        display_.RunEnded();
        display_.SetRunButtonsVisible(true);
    }

private:
    void RunSteps() {
        display_.SetStatusVisible(true);
        // A new network counts its epochs from zero. A continued one keeps its count, and only a
        // count of zero starts a new history.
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
        // A run whose counter ended below the interval adds its final (EpochCount, TotalSse) row
        // without setting the change in SSE.
        if (printCounter_ < state_.PrintoutInterval) {
            AppendHistoryRow(false);
        }
    }

    // Row 1 of a new history: epoch 0 and the SSE of the network as it starts.
    void RecordStart() {
        SetOutputTypesForRule(state_);
        state_.StartSseHistory(StartingSse(state_));
    }

    void StartProgress() {
        showProgress_ = state_.StopAtMaxEpochs == 1;
        if (showProgress_) {
            // Example: MaxEpochs 1000 with 400 epochs done gives a maximum of 600. A count already
            // at or past the maximum gives 1, so the bar always has a range.
            const std::int64_t left = std::int64_t{state_.MaxEpochs} - state_.EpochCount;
            progressMaximum_ = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(left, 1, std::numeric_limits<std::int32_t>::max()));
            display_.StartProgress(progressMaximum_);
        }
    }

    void TrainUntilDone() {
        // A network already at the largest epoch count cannot count another epoch.
        bool done = state_.EpochCount == kMaxEpochCount;
        // The ending test runs only after an epoch, so a run trains at least one epoch even when
        // its test already holds.
        while (!done) {
            TrainOneEpoch();
            // The counter is at least 1 here, so an interval of 0 or less never matches and no
            // printout happens.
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
        // The bar stops at its maximum, while epochs beyond it still train.
        if (showProgress_ && progressValue_ < progressMaximum_) {
            display_.SetProgress(++progressValue_);
        }
        const EpochOutcome outcome = TrainEpoch(state_, random_, workspace_);
        // The sweep after each epoch gives the Hits and TotalSse that the ending test and the
        // printouts read.
        EvaluationSweep(state_, workspace_);
        if (outcome.Overflows > 0) {
            ReportOverflow();
        }
        // A non-finite SSE ends the run at the next ending test, and shows the overflow message if
        // it is not yet shown.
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
        // Any one of four things ends the run: the maximum reached while that box is ticked, every
        // response a hit while that box is ticked, a non-finite SSE, or the largest epoch count.
        return (state_.StopAtMaxEpochs == 1 && state_.EpochCount >= state_.MaxEpochs) ||
               (state_.Hits == state_.TotalResponses && state_.StopWhenAllHits == 1) ||
               sseNotFinite_ || state_.EpochCount == kMaxEpochCount;
    }

    void Printout() {
        // The change is positive when the SSE fell. Example: 2.5 before and 2.1 now give 0.4,
        // shown green. LastPrintedSse is kept program-wide, so a run's first printout compares
        // with the SSE of an earlier run.
        sseChange_ = state_.LastPrintedSse - state_.TotalSse;
        state_.LastPrintedSse = state_.TotalSse;
        printCounter_ = 0;
        StatusLines lines = CurrentLines(StatusMoment::Printout);
        // Epoch 1 shows no change and no colour.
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
        // After a single epoch the final lines show no change.
        if (state_.EpochCount > 1) {
            lines.SseChange = sseChange_;
        }
        // Green only when every response is a hit.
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
        // A full history drops the row, and sseChange_ keeps the value Printout set.
        if (!state_.AppendSseRow(static_cast<double>(state_.EpochCount), state_.TotalSse)) {
            return;
        }
        const std::int32_t k = state_.SseRecordCount;
        // The change is taken from the row before only when that row is not the epoch-0 row. With
        // rows 1..5, row 4's SSE minus TotalSse replaces the change Printout computed.
        if (setChange && k > 2) {
            sseChange_ = state_.SseHistory[static_cast<std::size_t>(k) - 1].Sse - state_.TotalSse;
        }
    }

    NetworkState& state_;
    RandomSource& random_;
    EpochWorkspace workspace_; // the epochs' scratch memory, kept for the whole run
    RunDisplay& display_;
    // Epochs since the last printout; Printout resets it to 0.
    std::int32_t printCounter_ = 0;
    // The change shown in the status lines: set by Printout, then replaced from the history when
    // its row is added.
    double sseChange_ = 0.0;
    bool showProgress_ = false;
    std::int32_t progressMaximum_ = 1;
    std::int32_t progressValue_ = 0;
    bool overflowShown_ = false;
    // Set when a sweep gives an infinite or NaN SSE; it ends the run.
    bool sseNotFinite_ = false;
};

} // namespace

const char* BoxTitle(SetupBox box) {
    switch (box) {
    case SetupBox::Sweeps:
        return "Maximum Epochs";
    case SetupBox::LRate:
        return "Learning Rate";
    case SetupBox::PrintSweeps:
        return "Epochs Between Printouts";
    case SetupBox::MinError:
        break;
    }
    return "Hit Criterion";
}

bool BoxTakesWholeNumbers(SetupBox box) {
    return box == SetupBox::Sweeps || box == SetupBox::PrintSweeps;
}

// The numbers behind the texts of BoxExampleText, box for box.
double BoxExample(SetupBox box) {
    switch (box) {
    case SetupBox::Sweeps:
        return 1000.0;
    case SetupBox::LRate:
        return 0.25;
    case SetupBox::PrintSweeps:
        return 100.0;
    case SetupBox::MinError:
        break;
    }
    return 0.05;
}

std::string BoxExampleText(SetupBox box) {
    switch (box) {
    case SetupBox::Sweeps:
        return "1000";
    case SetupBox::LRate:
        return "0.25";
    case SetupBox::PrintSweeps:
        return "100";
    case SetupBox::MinError:
        break;
    }
    return "0.05";
}

// Example: "3e10" in the maximum-epochs box gives “3e10” in the maximum-epochs box is too large.,
// then asks for a whole number, for example 1000.
std::string BoxTextRefusalText(const BoxTextRefusal& refusal, std::string_view example) {
    const std::string box = BoxName(refusal.Box);
    std::string what;
    switch (refusal.Fault) {
    case BoxTextFault::Empty:
        what = "The " + box + " is empty.";
        break;
    case BoxTextFault::NotANumber:
        what = Quoted(refusal.Text) + " in the " + box + " is not a number.";
        break;
    case BoxTextFault::TooLarge:
    case BoxTextFault::TooSmall:
        what = Quoted(refusal.Text) + " in the " + box;
        // The added epochs are named only for a continued run that added some.
        if (refusal.EpochsAdded != 0) {
            what +=
                " plus the " + Counted(refusal.EpochsAdded, "epoch", "epochs") + " already trained";
        }
        what += refusal.Fault == BoxTextFault::TooLarge ? " is too large." : " is too small.";
        break;
    }
    const char* kind = BoxTakesWholeNumbers(refusal.Box) ? "a whole number" : "a number";
    return what + kLineBreak + "Please type " + kind + " in the " + box + ", for example " +
           std::string(example) + ".";
}

void RunDisplay::RefuseBoxText(const BoxTextRefusal& refusal) {
    ShowMessage(RunMessageIcon::Exclamation, BoxTitle(refusal.Box),
                BoxTextRefusalText(refusal, BoxExampleText(refusal.Box)));
}

std::string GeneralErrorText(std::string_view description) {
    // Left empty, so the message ends with the description and one blank.
    const std::string helpReference; // the trainer has no help file
    return std::string("This version of the code has encountered an error.") + kLineBreak +
           "It would be helpful if you could report this error to " + kMaintainerContact +
           kLineBreak + "Please include the following error message as well as" + kLineBreak +
           "where the error occurred and what operating system you are using:" + kLineBreak +
           std::string(description) + " " + helpReference;
}

std::string OverflowErrorText() {
    return std::string("Overflow error: ") + kLineBreak + "An overflow error has occured." +
           kLineBreak + "Please consider decreasing the learning rate and trying again." +
           kLineBreak;
}

bool ValidateSettings(NetworkState& state, SetupBoxes& boxes, const BoxNumberReader& numbers,
                      RunDisplay& display) {
    // NewRunFlag decides whether the maximum counts from zero or from the epochs already done.
    const std::optional<RunSettings> settings =
        CheckedSettings(state, state.NewRunFlag == 1, boxes, numbers, display);
    if (!settings) {
        return false;
    }
    Commit(state, *settings, display);
    return true;
}

void RunTraining(NetworkState& state, RandomSource& random, RunDisplay& display) {
    // The run object lives only for this call, so its workspace and counters start afresh with
    // each run.
    TrainingRun(state, random, display).Run();
}

bool StartTraining(NetworkState& state, SetupBoxes& boxes, const RunSeams& seams) {
    const std::optional<RunSettings> settings =
        CheckedSettings(state, true, boxes, seams.Numbers, seams.Display);
    if (!settings) {
        return false;
    }
    // Set before RunTraining so that RunSteps resets EpochCount and starts a new history.
    state.NewRunFlag = 1;
    seams.Display.ClearStatus();
    // The weights and thresholds are drawn only after the settings pass, so a refused start leaves
    // the network as it was.
    RandomizeWeights(state, seams.Random);
    RandomizeThresholds(state, seams.Random);
    Commit(state, *settings, seams.Display);
    RunTraining(state, seams.Random, seams.Display);
    return true;
}

bool ContinueTraining(NetworkState& state, SetupBoxes& boxes, const RunSeams& seams) {
    const std::optional<RunSettings> settings =
        CheckedSettings(state, false, boxes, seams.Numbers, seams.Display);
    if (!settings) {
        return false;
    }
    // A continued run keeps EpochCount, and RunSteps starts a new history only while the count is
    // still 0.
    state.NewRunFlag = 0;
    Commit(state, *settings, seams.Display);
    RunTraining(state, seams.Random, seams.Display);
    return true;
}

} // namespace talverwick
