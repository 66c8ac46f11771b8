/*
 * Configures the shared range page for random starting thresholds. kBiasStartDesign supplies the
 * titles, object names and captions, the default range, the three sign options and the
 * NetworkState members involved. The constructor then attaches tooltips and "What's This?" texts
 * to the named controls.
 */
#include "bias_start.h"

#include "control_help.h"

namespace talverwick {

namespace {

// Each sign option pairs an object name and caption with one of kSignPos, kSignNeg and kSignBoth.
// The message about a negative minimum is carried here too. The last three entries name
// NetworkState's minimum, maximum and sign of the starting threshold.
const RangePageDesign kBiasStartDesign{
    "Set Parameters For Randomly Choosing Initial Thresholds Or Biases",
    "Use The Controls Below To Control The Range Of Numbers From Which Thresholds Or Biases "
    "Will Be Randomly Selected",
    "MinBiasLabel",
    "Set The &Minimum (Absolute) Value Of A Random Starting Threshold Or Bias",
    "MaxBiasLabel",
    "Set The Ma&ximum (Absolute) Value Of A Random Starting Threshold Or Bias",
    "MinBiasBox",
    "MaxBiasBox",
    kDefaultThresholdStart,
    "MinBiasSlider",
    "MaxBiasSlider",
    5,
    "Threshold/Bias Sign Selector",
    {{{"PosBiasOption", "Only &Positive Biases", kSignPos},
      {"NegBiasOption", "Only &Negative Biases", kSignNeg},
      {"BothBiasOption", "Positive And Negative &Biases", kSignBoth}}},
    "The entry for minimum bias cannot be less than zero.  (It is an absolute value)",
    {11655, 9135, {0, 8415, 11205, 330}, {11205, 0, 330, 8430}, {11160, 8385, 390, 360}},
    &NetworkState::MinStartThreshold,
    &NetworkState::MaxStartThreshold,
    &NetworkState::ThresholdSign,
};

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"MinBiasBox",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "The smallest size of a random starting threshold, 0 or more. Its sign is chosen below.")},
    {"MaxBiasBox",
     QT_TRANSLATE_NOOP("ControlHelp", "The largest size of a random starting threshold. Equal to "
                                      "the minimum, every threshold starts with that size.")},
    {"MinBiasSlider",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Sets the smallest size of a random starting threshold in hundredths.")},
    {"MaxBiasSlider",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Sets the largest size of a random starting threshold in hundredths.")},
    {"PosBiasOption", QT_TRANSLATE_NOOP("ControlHelp", "Every starting threshold is positive.")},
    {"NegBiasOption", QT_TRANSLATE_NOOP("ControlHelp", "Every starting threshold is negative.")},
    {"BothBiasOption",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Each starting threshold is positive or negative at random.")},
    {"UseButton",
     QT_TRANSLATE_NOOP("ControlHelp", "Uses these settings for the starting thresholds of the next "
                                      "Start Training and closes the page.")},
    {"ExitButton",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Puts back the default range of starting thresholds and closes the page.")},
};

} // namespace

// The keys of kHelp repeat the design's object names, plus UseButton and ExitButton. They are
// applied only after RangePage has built the page.
BiasStart::BiasStart(TrainerApp& app) : RangePage(app, kBiasStartDesign) {
    ApplyHelp(this, kHelp);
}

} // namespace talverwick
