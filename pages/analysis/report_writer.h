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

#include <optional>

#include "network_state.h"
#include "report_clock.h"
#include "report_sections.h"

namespace talverwick {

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
