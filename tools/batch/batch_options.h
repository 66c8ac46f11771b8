// The command line of talverwick-batch, the headless batch trainer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "random_start.h"
#include "report_sections.h"
#include "run_driver.h"

namespace talverwick {

// Everything the command line sets; the defaults are those of the training setup page.
struct BatchOptions {
    bool Help = false;
    bool Version = false;          // --version: print the program's version and end
    std::string File;              // the training file
    std::string Rule = kRuleDelta; // LearningRule
    SetupBoxes Boxes;              // the four box texts and the two ending methods
    bool RandomizeOrder = true;    // --order random
    bool FreezeThresholds = false; // --thresholds freeze
    StartRange WeightStart = kDefaultWeightStart;
    StartRange ThresholdStart = kDefaultThresholdStart;
    std::optional<std::uint64_t> Seed; // nothing: seeded from the clock
    bool PrintWeights = false;
    std::string ReportPath; // --report: where to write the results report; empty: none
    // --sections: which report sections to write, by the results page's check-box index
    ReportSections Sections = kDefaultReportSections;
    std::string PicturePath; // --picture: where to draw the trained network; empty: none
    // --picture-inputs X,Y: the inputs on the picture's axes (1-based); nothing: 1 and 2
    std::optional<std::pair<std::int32_t, std::int32_t>> PictureInputs;
    std::optional<std::int32_t> PictureUnit; // --picture-unit J; nothing: unit 1
    std::string SaveNetworkPath; // --save-network: where to save the trained network; empty: not
    std::string LoadNetworkPath; // --load-network: the saved network to continue; empty: none
    std::set<std::string> Given; // the options that take a value and were given
    std::string WorkbookPath;    // --workbook: where to write the results workbook; empty: none
};

// The options, or the one-line reason why the command line is refused.
struct ParsedOptions {
    std::optional<BatchOptions> Options;
    std::string Error;
};

// Parses the arguments that follow the program name. Numbers use a period as decimal point.
// Box values are checked for being numbers (and whole numbers in the 32-bit range where a
// whole number is wanted); their limits are left to the run's own settings checks.
ParsedOptions ParseBatchOptions(const std::vector<std::string>& args);

// The text of --help.
std::string BatchUsage();

} // namespace talverwick
