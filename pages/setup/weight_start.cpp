#include "weight_start.h"

namespace talverwick {

namespace {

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

} // namespace

WeightStart::WeightStart(TrainerApp& app) : RangePage(app, kWeightStartDesign) {}

} // namespace talverwick
