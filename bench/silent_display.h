// A run display that shows nothing and never asks to stop: what the benchmarks measure a run
// against, so that only the run itself is timed.
#pragma once

#include <benchmark/benchmark.h>

#include "run_driver.h"

namespace talverwick {

class SilentDisplay final : public RunDisplay {
public:
    void ClearStatus() override {}
    void SetStatusVisible(bool) override {}
    void ShowStatus(const StatusLines& lines) override { benchmark::DoNotOptimize(lines); }
    void StartProgress(std::int32_t) override {}
    void SetProgress(std::int32_t) override {}
    void HideProgress() override {}
    void SetRunButtonsVisible(bool) override {}
    void ShowMessage(RunMessageIcon, std::string_view, std::string_view) override {}
    bool StopRequested() override { return false; }
};

} // namespace talverwick
