// The sections of the results report, which the results page and the batch trainer choose.
#pragma once

#include <array>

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

} // namespace talverwick
