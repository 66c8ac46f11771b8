// A RunDisplay that records what the driver shows and can ask it to stop.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "run_driver.h"

namespace talverwick {

// One call to ShowMessage, with the title and text copied into owned strings because the call
// receives only string views that need not outlive it.
struct ShownMessage {
    RunMessageIcon Icon = RunMessageIcon::None;
    std::string Title;
    std::string Text;
};

// Each display call appends a fixed label to Log, so tests can compare the exact order of run
// events; status lines, messages and progress numbers are kept separately for value checks.
class RecordingDisplay final : public RunDisplay {
public:
    void RunStarted() override { Log.push_back("run started"); }
    void RunEnded() override { Log.push_back("run ended"); }
    void ClearStatus() override { Log.push_back("clear"); }
    void SetStatusVisible(bool visible) override {
        Log.push_back(visible ? "status shown" : "status hidden");
    }
    // Final lines go both to Finals and to Log as "final"; any other moment is kept only in
    // Printouts, so a long run adds nothing to Log per printout.
    void ShowStatus(const StatusLines& lines) override {
        if (lines.Moment == StatusMoment::Final) {
            Finals.push_back(lines);
            Log.push_back("final");
        } else {
            Printouts.push_back(lines);
        }
    }
    // ProgressValue returns to 0 here, so after a run it holds the last value set since the latest
    // StartProgress.
    void StartProgress(std::int32_t maximum) override {
        ProgressMaximum = maximum;
        ProgressValue = 0;
        Log.push_back("progress shown");
    }
    void SetProgress(std::int32_t value) override { ProgressValue = value; }
    void HideProgress() override { Log.push_back("progress hidden"); }
    void SetRunButtonsVisible(bool visible) override {
        Log.push_back(visible ? "buttons shown" : "buttons hidden");
    }
    void ShowMessage(RunMessageIcon icon, std::string_view title, std::string_view text) override {
        Messages.push_back({icon, std::string(title), std::string(text)});
        Log.push_back("message");
    }
    // The question is counted before it is answered, and FailAt is tested first, so with both set
    // to 5 the fifth question throws rather than answering stop. With StopAfter = 37, questions 1
    // to 36 answer false and the 37th answers true.
    bool StopRequested() override {
        ++StopQuestions;
        if (FailAt >= 0 && StopQuestions >= FailAt) {
            throw std::runtime_error("the display failed");
        }
        return StopAfter >= 0 && StopQuestions >= StopAfter;
    }

    // Everything but printouts, progress values and stop questions, in order.
    std::vector<std::string> Log;
    std::vector<StatusLines> Printouts;
    std::vector<StatusLines> Finals;
    std::vector<ShownMessage> Messages;
    // Both stay -1 until StartProgress is called.
    std::int32_t ProgressMaximum = -1;
    std::int32_t ProgressValue = -1;
    int StopQuestions = 0;
    int StopAfter = -1; // answer "stop" from this question on; -1 never
    int FailAt = -1;    // throw from this stop question on; -1 never
};

} // namespace talverwick
