/*
 * Evaluates one output unit of the network: its response to stored patterns, its net input as a
 * plane over two chosen inputs, and the lines where that net input reaches the answer level.
 * UnitRuleRow picks the row of kLearningRules whose activation every other routine uses.
 * UnitOverPlane folds the threshold and the off-axis inputs into one Offset, so PlaneResponse and
 * BoundaryOf need only the two axis weights. BoundaryOf's lines are cut to the rectangle from
 * PatternSpaceRect by ClipLine.
 */
#include "decision_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talverwick {

namespace {
std::size_t Index(std::int32_t k) {
    return static_cast<std::size_t>(k);
}
} // namespace

std::size_t UnitRuleRow(const NetworkState& state, std::int32_t j) {
    const std::size_t row = UnitTypeIndex(state.OutputUnits[Index(j)].ActivationType);
    // The unit's own type wins; the present rule is used only when the unit has none.
    if (row != kNoRule) {
        return row;
    }
    const std::size_t rule = RuleIndex(state.LearningRule);
    // When neither the unit nor the rule maps to a row, row 0 is used, so the result always
    // indexes kLearningRules.
    return rule == kNoRule ? 0 : rule;
}

double UnitResponse(const NetworkState& state, std::int32_t p, std::int32_t j) {
    const double* x = state.InputPatterns.Row(p);
    double net = 0.0;
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        // Inputs are summed in input order as x * w + net and the threshold is added last;
        // changing this order changes the low bits of the result.
        net = x[i] * state.Weights(i, j).Weight + net;
    }
    net = state.OutputUnits[Index(j)].Threshold + net;
    return kLearningRules[UnitRuleRow(state, j)].Activation(net);
}

void UnitResponses(const NetworkState& state, std::int32_t j, std::vector<double>& responses) {
    const std::int32_t patterns = state.NumPatterns;
    const std::int32_t inputs = state.NumInputs;
    responses.resize(Index(patterns));
    const double threshold = state.OutputUnits[Index(j)].Threshold;
    const auto activation = kLearningRules[UnitRuleRow(state, j)].Activation;
    std::int32_t p = 1;
    // Patterns go four at a time while four remain; with 10 patterns the loop runs for p = 1 and
    // 5, and patterns 9 and 10 go through UnitResponse below.
    for (; p + 3 <= patterns; p += 4) {
        const double* x0 = state.InputPatterns.Row(p);
        const double* x1 = state.InputPatterns.Row(p + 1);
        const double* x2 = state.InputPatterns.Row(p + 2);
        const double* x3 = state.InputPatterns.Row(p + 3);
        double n0 = 0.0, n1 = 0.0, n2 = 0.0, n3 = 0.0;
        for (std::int32_t i = 1; i <= inputs; ++i) {
            const double w = state.Weights(i, j).Weight;
            n0 = x0[i] * w + n0;
            n1 = x1[i] * w + n1;
            n2 = x2[i] * w + n2;
            n3 = x3[i] * w + n3;
        }
        responses[Index(p - 1)] = activation(threshold + n0);
        responses[Index(p)] = activation(threshold + n1);
        responses[Index(p + 1)] = activation(threshold + n2);
        responses[Index(p + 2)] = activation(threshold + n3);
    }
    for (; p <= patterns; ++p) {
        responses[Index(p - 1)] = UnitResponse(state, p, j);
    }
}

PlaneUnit UnitOverPlane(const NetworkState& state, std::int32_t j, std::int32_t inputX,
                        std::int32_t inputY, std::int32_t anchor) {
    PlaneUnit plane;
    const UnitRecord& unit = state.OutputUnits[Index(j)];
    plane.RuleRow = UnitRuleRow(state, j);
    plane.WeightX = state.Weights(inputX, j).Weight;
    plane.WeightY = inputY > 0 ? state.Weights(inputY, j).Weight : 0.0;
    const double* x =
        anchor >= 1 && anchor <= state.NumPatterns ? state.InputPatterns.Row(anchor) : nullptr;
    double net = 0.0;
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        if (i == inputX || i == inputY || x == nullptr) {
            continue;
        }
        net = x[i] * state.Weights(i, j).Weight + net;
    }
    plane.Offset = unit.Threshold + net;
    return plane;
}

double PlaneResponse(const PlaneUnit& unit, double x, double y) {
    const double net = x * unit.WeightX + y * unit.WeightY + unit.Offset;
    return kLearningRules[unit.RuleRow].Activation(net);
}

std::vector<double> BoundaryNetLevels(std::size_t ruleRow) {
    const LearningRule& rule = kLearningRules[ruleRow];
    const double level = rule.AnswerLevel;
    if (rule.UnitType == kTypeValue) {
        // For level 0.5: -ln 0.5 = 0.693, divided by pi gives 0.221, whose root puts the two lines
        // at net -0.47 and 0.47.
        const double h = std::sqrt(-std::log(level) / Pi());
        return {-h, h};
    }
    if (rule.UnitType == kTypeIntDev) {
        // Level 0.5 gives log 1 = 0; level 0.8 gives log 4 = 1.386. The level must lie strictly
        // between 0 and 1 for the value to be finite.
        return {std::log(level / (1.0 - level))};
    }
    return {0.0}; // the step changes sides at 0 whatever level lies between its two answers
}

DecisionBoundary BoundaryOf(const PlaneUnit& unit) {
    DecisionBoundary boundary;
    // With both axis weights zero the net input is the same everywhere on the plane, so there is
    // no line to draw.
    boundary.DependsOnAxes = unit.WeightX != 0.0 || unit.WeightY != 0.0;
    if (!boundary.DependsOnAxes) {
        return boundary;
    }
    for (const double level : BoundaryNetLevels(unit.RuleRow)) {
        // Each line is where x * WeightX + y * WeightY + Offset equals the level.
        boundary.Lines.push_back(PlaneLine{unit.WeightX, unit.WeightY, unit.Offset - level});
    }
    return boundary;
}

std::optional<PlaneSegment> ClipLine(const PlaneLine& line, const PlaneRect& rect) {
    // Liang-Barsky on the line's own parametrisation: a point on it plus its direction.
    const double norm2 = line.A * line.A + line.B * line.B;
    if (norm2 == 0.0) {
        return std::nullopt;
    }
    // The point of the line nearest the origin, with direction (-B, A) along the line; for x - 0.5
    // = 0 this is (0.5, 0) going (0, 1).
    const double px = -line.A * line.C / norm2;
    const double py = -line.B * line.C / norm2;
    const double dx = -line.B;
    const double dy = line.A;
    double t0 = -std::numeric_limits<double>::infinity();
    double t1 = std::numeric_limits<double>::infinity();
    const auto clip = [&](double p, double q) {
        // p * t <= q
        if (p == 0.0) {
            return q >= 0.0;
        }
        const double t = q / p;
        if (p < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        return t0 <= t1;
    };
    if (!clip(-dx, px - rect.Left) || !clip(dx, rect.Right - px) || !clip(-dy, py - rect.Bottom) ||
        !clip(dy, rect.Top - py)) {
        return std::nullopt;
    }
    // For the example line and the unit square, t runs from 0 to 1, giving the segment (0.5, 0) to
    // (0.5, 1).
    return PlaneSegment{px + t0 * dx, py + t0 * dy, px + t1 * dx, py + t1 * dy};
}

PlaneRect PatternSpaceRect(const NetworkState& state, std::int32_t inputX, std::int32_t inputY) {
    double left = 0.0, right = 1.0, bottom = 0.0, top = 1.0;
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        const double* x = state.InputPatterns.Row(p);
        left = std::min(left, x[inputX]);
        right = std::max(right, x[inputX]);
        if (inputY > 0) {
            bottom = std::min(bottom, x[inputY]);
            top = std::max(top, x[inputY]);
        }
    }
    // A span of 0..1 gives a margin of 0.1, so the axis runs from -0.1 to 1.1.
    const double mx = (right - left) / 10.0;
    const double my = (top - bottom) / 10.0;
    return PlaneRect{left - mx, bottom - my, right + mx, top + my};
}

} // namespace talverwick
