// What a single output unit does over a plane of two inputs: where its answer changes sides
// (drawn exactly from the weights) and its response at any point of the plane. The network view
// and the pictures of the batch trainer draw from these.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "learning_rules.h"
#include "network_state.h"

namespace talverwick {

// Output unit j seen over two inputs: net = x * WeightX + y * WeightY + Offset, where Offset
// holds the threshold and the inputs off the axes at the anchor pattern's values. With one input
// the plane's y is the unit's response and WeightY is 0.
struct PlaneUnit {
    double WeightX = 0.0;
    double WeightY = 0.0;
    double Offset = 0.0;
    std::size_t RuleRow = kNoRule; // the row of kLearningRules whose unit type the unit has
};

// The unit j of `state` over inputs `inputX` and `inputY` (1-based; inputY 0 when the plane's y
// is the response), the other inputs held at pattern `anchor`. The unit type is the unit's own,
// or the present rule's when the unit has none yet. Offset is formed as the engine forms a net
// input: inputs in order (the two on the axes left out), then the threshold added.
PlaneUnit UnitOverPlane(const NetworkState& state, std::int32_t j, std::int32_t inputX,
                        std::int32_t inputY, std::int32_t anchor);

// The row of kLearningRules whose unit type output unit j has: its own type, or the present
// rule's when the unit has none yet (before the first run).
std::size_t UnitRuleRow(const NetworkState& state, std::int32_t j);

// The response of output unit j to pattern p with every input at the pattern's value: the net
// input formed as PresentPattern forms it, then the unit's activation. Nothing in `state`
// changes.
double UnitResponse(const NetworkState& state, std::int32_t p, std::int32_t j);

// UnitResponse of unit j for every pattern: responses[p - 1] for pattern p. Four patterns are
// summed side by side, each in its own sum and in the same order, so every value has the bits
// UnitResponse gives.
void UnitResponses(const NetworkState& state, std::int32_t j, std::vector<double>& responses);

// The unit's response at (x, y): the rule row's activation of x * WeightX + y * WeightY + Offset.
double PlaneResponse(const PlaneUnit& unit, double x, double y);

// The net inputs at which a unit of the rule row's type gives the row's AnswerLevel: one value
// for step and sigmoid units (0 at level one half), two (-h and h) for Gaussian units, where
// h = sqrt(-ln(level) / pi).
std::vector<double> BoundaryNetLevels(std::size_t ruleRow);

// The line A * x + B * y + C = 0 of the plane.
struct PlaneLine {
    double A = 0.0;
    double B = 0.0;
    double C = 0.0;
    bool operator==(const PlaneLine&) const = default;
};

// The unit's decision boundary: the lines where its net input equals a boundary level. Empty
// lines with DependsOnAxes false when both axis weights are zero (the unit's answer does not
// depend on the two inputs on the axes).
struct DecisionBoundary {
    bool DependsOnAxes = false;
    std::vector<PlaneLine> Lines;
};
DecisionBoundary BoundaryOf(const PlaneUnit& unit);

// A rectangle of the plane, Left < Right, Bottom < Top.
struct PlaneRect {
    double Left = 0.0;
    double Bottom = 0.0;
    double Right = 1.0;
    double Top = 1.0;
};

// The part of `line` inside `rect`, as its two end points; nothing when it misses the rectangle.
struct PlaneSegment {
    double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;
};
std::optional<PlaneSegment> ClipLine(const PlaneLine& line, const PlaneRect& rect);

// The axes' ranges for inputs `inputX` and `inputY` (inputY 0: y is a response in 0..1): all
// patterns plus a margin of a tenth of the span on each side, at least the unit square.
PlaneRect PatternSpaceRect(const NetworkState& state, std::int32_t inputX, std::int32_t inputY);

} // namespace talverwick
