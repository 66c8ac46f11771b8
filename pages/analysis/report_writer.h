// The results report: a plain-text account of the current network and its training run.
//
// Every report line ends with CR CR LF; the lines that close a group in the general section
// ("... epochs", the two sign lines) end with CR CR CR LF, and the rows of the SSE history
// with CR LF alone. Value rows of the tables end with a TAB before their line end. Numbers
// follow the locale given (decimal and group separators, the date's short form and the
// time's long form). The report is UTF-8.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>

#include "network_state.h"
#include "report_clock.h"

namespace talverwick {

// The seven sections, by the index of their check box on the results page. The file
// always writes them in the order 1, 2, 3, 4, 0, 5, 6.
enum class ReportSection {
    InputPatterns = 0,      // the set of input patterns
    GeneralInformation = 1, // rule, rate, epochs, start ranges, pattern order
    NetworkResponses = 2,   // each pattern's output activations
    NetworkErrors = 3,      // the SSE and each pattern's errors
    ConnectionWeights = 4,  // types, thresholds and weights, inputs by outputs
    OutputPatterns = 5,     // the set of desired outputs
    SseHistory = 6,         // SSE as a function of sweeps
};
inline constexpr int kReportSectionCount = 7;

// Which sections to write, by index.
using ReportSections = std::array<bool, kReportSectionCount>;

// The sections chosen when the results page opens: general information, responses, errors
// and weights.
inline constexpr ReportSections kDefaultReportSections{false, true, true, true, true, false, false};

// The line that tells a reader of the SSE history that rows past its largest size were
// dropped; the report's SSE section and the graph page show it.
QString HistoryCutNote(const QLocale& locale = QLocale());

// The report's bytes. Recomputes Hits and TotalSse over all patterns (an evaluation sweep)
// before any section is written; sections 2 and 3 present every pattern again, so the
// output units end holding the last pattern presented. Nothing when the network's units and
// weights do not have the shape of the training set (the state is then untouched).
std::optional<QByteArray> WriteReport(NetworkState& state, const ReportSections& sections,
                                      const Clock& clock, const QLocale& locale = QLocale());

} // namespace talverwick
