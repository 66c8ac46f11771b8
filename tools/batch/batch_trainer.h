// The batch trainer: reads a training file, puts the setup page's settings in place from the
// command line, runs Start Training through the run driver and prints the result.
#pragma once

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "batch_options.h"

namespace talverwick {

// Exit statuses of talverwick-batch.
inline constexpr int kBatchDone = 0;
inline constexpr int kBatchReportFailed = 1;
inline constexpr int kBatchBadInput = 2;
inline constexpr int kBatchStopped = 130;

// Runs talverwick-batch on the arguments that follow the program name: usage, errors and
// messages to `err`, the run to `out`. `stop` becomes non-zero when the user asks to stop.
// Returns the exit status.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const volatile std::sig_atomic_t& stop);

// Installs a Ctrl-C (SIGINT) handler that sets the returned flag; a second Ctrl-C ends the
// program at once.
const volatile std::sig_atomic_t& InstallInterruptFlag();

} // namespace talverwick
