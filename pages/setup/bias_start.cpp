#include "bias_start.h"

namespace talverwick {

namespace {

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

} // namespace

BiasStart::BiasStart(TrainerApp& app) : RangePage(app, kBiasStartDesign) {}

} // namespace talverwick
