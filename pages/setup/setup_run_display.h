// How a training run shows itself on the setup page: the status boxes, the progress bar, the
// run buttons, the "Stop Training" button and the run's messages.
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <array>
#include <optional>

#include "run_driver.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace talverwick {

class StatusBoxes;
class TrainerPage;

// The setup page's controls that a run uses.
struct RunControls {
    StatusBoxes* Status = nullptr;
    QProgressBar* Progress = nullptr;  // EpochProgress
    QPushButton* TestRecall = nullptr; // shown with Continue after a run
    QPushButton* Continue = nullptr;
    QPushButton* StopTraining = nullptr; // shown only while a run goes
    // SweepsBox, LRateBox, PrintSweepsBox and MinErrorBox, in the order of SetupBox.
    std::array<QLineEdit*, 4> Boxes{};
};

// The page's RunDisplay. While a run goes (from the moment the driver accepts the settings
// and hides the run buttons until it shows them again) the program takes no input but a
// click on "Stop Training" or the Esc key. Every ~30 ms of wall time StopRequested brings
// the boxes and the bar up to date and lets the event loop repaint the window and deliver
// that click; between those moments printouts and progress are only noted, so a run costs
// little more than the bare driver. The final display is shown at once.
class SetupRunDisplay final : public RunDisplay {
public:
    // How often a run lets the window repaint and take a Stop click.
    static constexpr qint64 kEventIntervalMs = 30;

    SetupRunDisplay(TrainerPage& page, const RunControls& controls);

    void ClearStatus() override;
    void SetStatusVisible(bool visible) override;
    void ShowStatus(const StatusLines& lines) override;
    void StartProgress(std::int32_t maximum) override;
    void SetProgress(std::int32_t value) override;
    void HideProgress() override;
    void SetRunButtonsVisible(bool visible) override;
    void ShowMessage(RunMessageIcon icon, std::string_view title, std::string_view text) override;
    // The message names the box with an example in the page's number form; then the box has
    // the focus with its text selected.
    void RefuseBoxText(const BoxTextRefusal& refusal) override;
    bool StopRequested() override;

    // True between the start and the end of a run.
    bool Running() const { return running_; }
    // Ends the run's hold on the program, if any: the page calls it after every driver call,
    // also when the settings were refused.
    void Finish();

private:
    void BeginRun();
    void EndRun();
    // Writes the noted printout and progress into the controls.
    void Flush();

    TrainerPage& page_;
    RunControls controls_;
    bool running_ = false;
    bool stopAsked_ = false;
    std::optional<StatusLines> pendingLines_;
    std::int32_t pendingProgress_ = -1;
    QElapsedTimer sinceEvents_;
    QPointer<QWidget> focusBeforeRun_;
};

} // namespace talverwick
