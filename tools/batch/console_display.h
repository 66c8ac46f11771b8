// The batch trainer's stand-in for the setup page: printouts and the final numbers go to
// the output stream as lines, messages go to the error stream as one line each, and a stop
// flag (set by Ctrl-C) ends the run.
#pragma once

#include <csignal>
#include <ostream>
#include <string>

#include "run_driver.h"

namespace talverwick {

// A double with 17 significant digits, as printf's "%.17g" writes it in the C locale.
std::string Digits17(double value);

class ConsoleDisplay final : public RunDisplay {
public:
    // `stop` becomes non-zero when the user asks to stop (the Ctrl-C handler sets it).
    ConsoleDisplay(std::ostream& out, std::ostream& err, const volatile std::sig_atomic_t& stop)
        : out_(out), err_(err), stop_(stop) {}

    void ClearStatus() override {}
    void SetStatusVisible(bool) override {}
    // "epoch <n> sse <sse> hits <h> misses <m>", or "final epoch ..." at the end of the run.
    void ShowStatus(const StatusLines& lines) override;
    void StartProgress(std::int32_t) override {}
    void SetProgress(std::int32_t) override {}
    void HideProgress() override {}
    void SetRunButtonsVisible(bool) override {}
    // "talverwick-batch: <title>: <text>" on one line; the program's own title is left out.
    void ShowMessage(RunMessageIcon icon, std::string_view title, std::string_view text) override;
    bool StopRequested() override { return stop_ != 0; }

private:
    std::ostream& out_;
    std::ostream& err_;
    const volatile std::sig_atomic_t& stop_;
};

// A message's lines joined into one, with single blanks where the lines met.
std::string OneLine(std::string_view text);

} // namespace talverwick
