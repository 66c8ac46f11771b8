// The training run: what the setup page's "Start Training" and "Continue Training" buttons
// do. The driver checks and copies the page's box settings into the network state, draws
// starting values for a new network, trains epoch after epoch until an ending test holds or
// the user asks to stop, shows progress, and records the error history.
//
// The driver never touches a widget. It reads the page's box texts and check values from
// SetupBoxes, writes its corrections back there, converts box texts through the page's
// BoxNumberReader and speaks to the page through RunDisplay. It hands numbers, never
// formatted text: number forms belong to the page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "box_numbers.h"
#include "network_state.h"
#include "random_source.h"

namespace talverwick {

// Title of messages that have no title of their own.
inline constexpr const char* kProgramTitle = "Talverwick Lite";
// Who to tell about an unexpected failure, named in the general error message.
inline constexpr const char* kMaintainerContact = "the Talverwick Lite maintainers";
// The largest epoch count; a run that reaches it ends.
inline constexpr std::int32_t kMaxEpochCount = 2147483647;

// The setup page's settings that take effect only when a run starts or continues: the texts
// of its four boxes (UTF-8, as typed) and the values of its two ending-method check boxes.
// Defaults are the page's design defaults.
//
// The driver corrects some of them when it refuses the settings, and the page then writes
// them back into its controls: SweepsBox becomes "1", both Check1 values become 1, or
// LRateBox becomes "0.10". That last text is written with a period; a page whose locale uses
// another decimal separator shows it in its own form (for example "0,10"). No other field is
// ever changed.
struct SetupBoxes {
    std::string SweepsBox = "1000";     // maximum epochs
    std::string LRateBox = "0.50";      // learning rate
    std::string PrintSweepsBox = "100"; // epochs between printouts
    std::string MinErrorBox = "0.01";   // hit criterion; empty keeps the present one
    // Ending methods, 1 ticked and 0 clear: (0) end after the maximum number of epochs,
    // (1) end when every output of every pattern is a hit.
    std::array<std::int32_t, 2> Check1{1, 1};
};

// Icon of a message box.
enum class RunMessageIcon { None, Exclamation };

// The four boxes of the setup page whose texts the driver reads.
enum class SetupBox {
    Sweeps,      // SweepsBox, maximum epochs
    LRate,       // LRateBox, learning rate
    PrintSweeps, // PrintSweepsBox, epochs between printouts
    MinError,    // MinErrorBox, hit criterion
};

// Why a box text cannot be used.
enum class BoxTextFault {
    Empty,      // nothing typed
    NotANumber, // the box reader does not take it as a number
    TooLarge,   // a whole number above 2147483647
    TooSmall,   // a whole number below -2147483648
};

// A typing mistake in one of the setup page's boxes.
struct BoxTextRefusal {
    SetupBox Box = SetupBox::LRate;
    BoxTextFault Fault = BoxTextFault::NotANumber;
    std::string Text;             // the box text as typed
    std::int32_t EpochsAdded = 0; // epochs already trained, added to a continued run's maximum
};

// The short title of the message about a box ("Learning Rate").
const char* BoxTitle(SetupBox box);
// True for the boxes that hold a count of epochs.
bool BoxTakesWholeNumbers(SetupBox box);
// A sensible number for the box, shown as an example: 1000, 0.25, 100 or 0.05.
double BoxExample(SetupBox box);
// BoxExample in the C form: "1000", "0.25", "100", "0.05".
std::string BoxExampleText(SetupBox box);
// The message about a typing mistake, lines joined with a carriage return: what is wrong,
// then what to type, with `example` written as the page shows numbers.
std::string BoxTextRefusalText(const BoxTextRefusal& refusal, std::string_view example);

// Background of a status line.
enum class StatusBackground {
    Keep,  // leave the background the line has
    Red,   // pure red (255, 0, 0)
    Green, // pure green (0, 255, 0)
};

// When the status lines are written.
enum class StatusMoment {
    Printout, // a printout during the run
    Final,    // the final display at the end of a run
};

// The values of the five status lines Picture1(1) to (5). The page formats them: epochs as
// a plain integer; total SSE, hits and misses in the standard form; the change in SSE in the
// scientific form; hits with two leading blanks in its caption ("  Hits: ").
struct StatusLines {
    StatusMoment Moment = StatusMoment::Printout;
    // Line 1, "Epochs: ".
    std::int32_t Epochs = 0;
    // Line 2, "Total SSE: ".
    double TotalSse = 0.0;
    // Line 3, "Change in SSE: "; when empty the line stays empty.
    std::optional<double> SseChange;
    StatusBackground ChangeBackground = StatusBackground::Keep;
    // Line 4, "  Hits: ".
    std::int32_t Hits = 0;
    StatusBackground HitsBackground = StatusBackground::Keep;
    // Line 5, "Misses: ".
    std::int32_t Misses = 0;
};

// How the driver speaks to the setup page. The page implements it over its controls; the
// batch trainer prints; tests record. Calls come in the order of the run's steps.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    // Clears the text of the five status lines Picture1(1) to (5); backgrounds stay.
    virtual void ClearStatus() = 0;
    // Shows or hides the five status lines.
    virtual void SetStatusVisible(bool visible) = 0;
    // Clears the five status lines and writes `lines` into them, then applies the backgrounds
    // that are not Keep. The line is visible at once (the page repaints it, at the latest in
    // the next StopRequested).
    virtual void ShowStatus(const StatusLines& lines) = 0;
    // EpochProgress: minimum 0, the given maximum (at least 1), value 0, and visible.
    virtual void StartProgress(std::int32_t maximum) = 0;
    // EpochProgress: the value, never above the maximum given to StartProgress.
    virtual void SetProgress(std::int32_t value) = 0;
    // EpochProgress: hidden.
    virtual void HideProgress() = 0;
    // Shows or hides the run buttons TestRecall and Continue together.
    virtual void SetRunButtonsVisible(bool visible) = 0;
    // A modal message box with an OK button. `text` joins its lines with a carriage return
    // ("\r"). The answer is never used.
    virtual void ShowMessage(RunMessageIcon icon, std::string_view title,
                             std::string_view text) = 0;
    // A box text that is not a usable number. The page names the box in a message with an
    // example in its own number form, then puts the focus into that box with its text
    // selected. By default: the message with the exclamation icon, the box's title and the
    // example in the C form.
    virtual void RefuseBoxText(const BoxTextRefusal& refusal);
    // Asked exactly once after every epoch: true ends the run as if an ending test had held.
    // The page lets its event loop repaint and take a click on its Stop control here
    // (every few tens of milliseconds is enough), while keeping other input from its pages.
    virtual bool StopRequested() = 0;
};

// The three outside things a run needs besides the state.
struct RunSeams {
    RandomSource& Random;           // the program's one generator
    const BoxNumberReader& Numbers; // converts box texts in the user's regional form
    RunDisplay& Display;            // the setup page, or its stand-in
};

// "Start Training": checks the settings as for a new network; when they are accepted sets
// NewRunFlag = 1, clears the status lines, draws new starting weights and thresholds, copies
// the settings and runs. A refusal changes nothing in the state. Returns true when a run took
// place.
bool StartTraining(NetworkState& state, SetupBoxes& boxes, const RunSeams& seams);

// "Continue Training": checks the settings as for the present network; when they are accepted
// sets NewRunFlag = 0, copies the settings and runs on the present weights, thresholds, epoch
// count and history. A refusal changes nothing in the state. Returns true when a run took
// place.
bool ContinueTraining(NetworkState& state, SetupBoxes& boxes, const RunSeams& seams);

// Checks the boxes for a new network (NewRunFlag 1) or a continued one and, when all checks
// pass, copies the ending methods, learning rate, printout interval, hit criterion and maximum
// epochs into the state, hides the run buttons and returns true. A refused check shows its
// message, corrects `boxes` and returns false; a box text that is not a usable number is
// handed to RunDisplay::RefuseBoxText and returns false. A refusal writes nothing into the
// state.
bool ValidateSettings(NetworkState& state, SetupBoxes& boxes, const BoxNumberReader& numbers,
                      RunDisplay& display);

// The run itself, on settings that ValidateSettings accepted: records the epoch-0 row of a
// new history, trains until an ending test holds (EpochCount >= MaxEpochs with the first
// method, every output a hit with the second, a total SSE that is not finite, the largest
// epoch count, or a stop request), printing and recording a history row every
// PrintoutInterval epochs, then shows the final numbers and the run buttons.
void RunTraining(NetworkState& state, RandomSource& random, RunDisplay& display);

// The text of the general error message for an unexpected failure, naming `description`.
std::string GeneralErrorText(std::string_view description);
// The text of the overflow message.
std::string OverflowErrorText();

} // namespace talverwick
