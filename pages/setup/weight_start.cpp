/*
 * Configures the shared range page as the page for random starting weights. kWeightStartDesign
 * supplies its captions, object names, default range, slider page step, sign options and frame,
 * and directs its writes to NetworkState's MinStartWeight, MaxStartWeight and WeightSign. The
 * constructor builds the page from that design, then attaches kHelp's texts to controls by the
 * object names that the design and RangePage give them.
 */
#include "weight_start.h"

#include "control_help.h"

namespace talverwick {

namespace {

// Aggregate initialisation is positional, so these values must follow the field order of
// RangePageDesign exactly; a reordered struct would silently pair strings with the wrong fields.
const RangePageDesign kWeightStartDesign{
    "Set Parameters For Randomly Choosing Initial Weights",
    "Use The Controls Below To Control The Range Of Numbers From Which Weights Will Be "
    "Randomly Selected",
    "MinWtLabel",
    "Set The &Minimum (Absolute) Value Of A Random Starting Weight",
    "MaxWtLabel",
    "Set The Ma&ximum (Absolute) Value Of A Random Starting Weight",
    "MinWtBox",
    "MaxWtBox",
    kDefaultWeightStart,
    "MinWtSlider",
    "MaxWtSlider",
    2,
    "Weight Sign Selector",
    {{{"PosWtOption", "Only &Positive Weights", kSignPos},
      {"NegWtOption", "Only &Negative Weights", kSignNeg},
      {"BothWtOption", "Positive && Negative &Weights", kSignBoth}}},
    "Minimum cannot be less than 0.  (It is an absolute value.)",
    {11790, 9480, {-15, 8760, 11370, 330}, {11340, 0, 330, 8760}, {11295, 8715, 390, 375}},
    &NetworkState::MinStartWeight,
    &NetworkState::MaxStartWeight,
    &NetworkState::WeightSign,
};

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"MinWtBox",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "The smallest size of a random starting weight, 0 or more. Its sign is chosen below.")},
    {"MaxWtBox",
     QT_TRANSLATE_NOOP("ControlHelp", "The largest size of a random starting weight. Equal to the "
                                      "minimum, every weight starts with that size.")},
    {"MinWtSlider",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Sets the smallest size of a random starting weight in hundredths.")},
    {"MaxWtSlider",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Sets the largest size of a random starting weight in hundredths.")},
    {"PosWtOption", QT_TRANSLATE_NOOP("ControlHelp", "Every starting weight is positive.")},
    {"NegWtOption", QT_TRANSLATE_NOOP("ControlHelp", "Every starting weight is negative.")},
    {"BothWtOption",
     QT_TRANSLATE_NOOP("ControlHelp", "Each starting weight is positive or negative at random.")},
    {"UseButton",
     QT_TRANSLATE_NOOP("ControlHelp", "Uses these settings for the starting weights of the next "
                                      "Start Training and closes the page.")},
    {"ExitButton",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Puts back the default range of starting weights and closes the page.")},
};

} // namespace

WeightStart::WeightStart(TrainerApp& app) : RangePage(app, kWeightStartDesign) {
    // Runs after the RangePage constructor, so every named control already exists when the help is
    // applied.
    ApplyHelp(this, kHelp);
}

} // namespace talverwick
