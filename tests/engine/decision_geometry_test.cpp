/*
 * Tests how a single output unit's decision boundary is drawn over a plane of one or two of its
 * inputs. OneUnit builds a network with one pattern, the anchor, and one output; UnitOverPlane
 * projects it onto the chosen inputs, BoundaryOf turns the weights and threshold into lines A x +
 * B y + C = 0, and ClipLine cuts each line to a rectangle. Each case's lines and clipped segments
 * are worked by hand, and on two-input planes the unit's response must change across each line.
 * Further tests tie UnitResponse and UnitResponses to PresentPattern bit for bit and check the
 * margins PatternSpaceRect adds.
 */
#include "decision_geometry.h"
#include "learning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace talverwick {
namespace {

// sqrt(ln 2 / pi), worked out by hand to 16 digits.
constexpr double kBandHalfWidth = 0.4697186393498257;

// A network of `inputs` inputs and one output over one pattern `anchor`.
NetworkState OneUnit(const char* type, std::vector<double> weights, double threshold,
                     std::vector<double> anchor) {
    NetworkState state;
    state.NumInputs = static_cast<std::int32_t>(weights.size());
    state.NumOutputs = 1;
    state.NumPatterns = 1;
    state.TotalResponses = 1;
    state.InputPatterns = Table2D<double>(1, state.NumInputs);
    state.DesiredOutputs = Table2D<double>(1, 1);
    // PatternOrder gets one slot more than NumPatterns, as RandomNetwork in the epoch test also
    // sizes it; both slots hold pattern 1.
    state.PatternOrder.assign(2, 1);
    // AllocateNetwork comes after every count is set and before Weights(i, 1) and OutputUnits[1]
    // are written, the same order RandomNetwork in the epoch test keeps.
    state.AllocateNetwork();
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        state.Weights(i, 1).Weight = weights[static_cast<std::size_t>(i - 1)];
        state.InputPatterns(1, i) = anchor[static_cast<std::size_t>(i - 1)];
    }
    state.OutputUnits[1].Threshold = threshold;
    // The cases below use "Binary" as a step unit, "IntDev" as a sigmoid and "Value" as a Gaussian
    // band.
    SetOutputTypes(state, type, "Out");
    return state;
}

struct BoundaryCase {
    const char* name;
    const char* type;
    std::vector<double> weights;
    double threshold;
    std::vector<double> anchor;
    // Input numbers, from 1, for the x and y axes; an inputY of 0 makes a one-input plane whose y
    // axis is the response, and then no side test is run.
    std::int32_t inputX, inputY;
    // False when both axis weights are zero, in which case no lines are expected.
    bool dependsOnAxes;
    std::vector<PlaneLine> lines;       // A x + B y + C = 0, by hand
    std::vector<PlaneSegment> segments; // the lines clipped to the unit square, by hand
};

class BoundaryTable : public testing::TestWithParam<BoundaryCase> {};

TEST_P(BoundaryTable, LinesFollowFromTheWeights) {
    const BoundaryCase& c = GetParam();
    const NetworkState state = OneUnit(c.type, c.weights, c.threshold, c.anchor);
    const PlaneUnit unit = UnitOverPlane(state, 1, c.inputX, c.inputY, 1);
    const DecisionBoundary boundary = BoundaryOf(unit);
    EXPECT_EQ(boundary.DependsOnAxes, c.dependsOnAxes);
    // Step and sigmoid units give one line and Gaussian units two, or none when the answer does
    // not depend on the axes; the assert keeps the indexing of c.segments below in range.
    ASSERT_EQ(boundary.Lines.size(), c.lines.size());
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
        // A and B are compared exactly, as every case expects them equal to the axis weights,
        // while C folds in the threshold, the anchored inputs and the band half-width: for
        // SigmoidAnchoredThirdInput, C = -0.5 + 0.5 * 1 = 0.
        EXPECT_EQ(boundary.Lines[k].A, c.lines[k].A) << k;
        EXPECT_EQ(boundary.Lines[k].B, c.lines[k].B) << k;
        EXPECT_NEAR(boundary.Lines[k].C, c.lines[k].C, 1e-15) << k;
        const auto segment = ClipLine(boundary.Lines[k], PlaneRect{0.0, 0.0, 1.0, 1.0});
        ASSERT_TRUE(segment.has_value()) << k;
        // End points in either order.
        const PlaneSegment& want = c.segments[k];
        const bool same =
            std::abs(segment->X1 - want.X1) < 1e-12 && std::abs(segment->Y1 - want.Y1) < 1e-12 &&
            std::abs(segment->X2 - want.X2) < 1e-12 && std::abs(segment->Y2 - want.Y2) < 1e-12;
        const bool swapped =
            std::abs(segment->X1 - want.X2) < 1e-12 && std::abs(segment->Y1 - want.Y2) < 1e-12 &&
            std::abs(segment->X2 - want.X1) < 1e-12 && std::abs(segment->Y2 - want.Y1) < 1e-12;
        EXPECT_TRUE(same || swapped) << k << ": (" << segment->X1 << ", " << segment->Y1 << ") to ("
                                     << segment->X2 << ", " << segment->Y2 << ")";
        // On a two-input plane the answer changes sides across the line's middle.
        if (c.inputY > 0) {
            const PlaneLine& line = boundary.Lines[k];
            const double norm = std::hypot(line.A, line.B);
            const double nx = 1e-6 * line.A / norm;
            const double ny = 1e-6 * line.B / norm;
            const double mx = (segment->X1 + segment->X2) / 2.0;
            const double my = (segment->Y1 + segment->Y2) / 2.0;
            const bool above = PlaneResponse(unit, mx + nx, my + ny) >= 0.5;
            const bool below = PlaneResponse(unit, mx - nx, my - ny) >= 0.5;
            EXPECT_NE(above, below) << k;
        }
    }
}

// Short name for the Gaussian rows below.
const double h = kBandHalfWidth;
// For GaussianBand, the line x + y - 1 + h = 0 meets x = 0 at y = 1 - h, about 0.530, and y = 0 at
// x = 1 - h; GaussianZeroWeightOnX divides the same offsets by its weight 2.
INSTANTIATE_TEST_SUITE_P(
    Units, BoundaryTable,
    testing::Values(
        // x + y - 1.5 = 0 cuts the corner (1, 1) off: the and line.
        BoundaryCase{"StepDiagonal",
                     "Binary",
                     {1.0, 1.0},
                     -1.5,
                     {0.0, 0.0},
                     1,
                     2,
                     true,
                     {{1.0, 1.0, -1.5}},
                     {{0.5, 1.0, 1.0, 0.5}}},
        // No weight on x: 2y - 1 = 0 runs parallel to the x axis.
        BoundaryCase{"StepZeroWeightOnX",
                     "Binary",
                     {0.0, 2.0},
                     -1.0,
                     {0.0, 0.0},
                     1,
                     2,
                     true,
                     {{0.0, 2.0, -1.0}},
                     {{0.0, 0.5, 1.0, 0.5}}},
        // No weight on y: 2x - 1 = 0 runs parallel to the y axis; sigmoid level 1/2 is net 0.
        BoundaryCase{"SigmoidZeroWeightOnY",
                     "IntDev",
                     {2.0, 0.0},
                     -1.0,
                     {0.0, 0.0},
                     1,
                     2,
                     true,
                     {{2.0, 0.0, -1.0}},
                     {{0.5, 0.0, 0.5, 1.0}}},
        // A third input at the anchor's 1 with weight 0.5 moves the line: x - y - 0.5 + 0.5.
        BoundaryCase{"SigmoidAnchoredThirdInput",
                     "IntDev",
                     {1.0, -1.0, 0.5},
                     -0.5,
                     {0.0, 0.0, 1.0},
                     1,
                     2,
                     true,
                     {{1.0, -1.0, 0.0}},
                     {{0.0, 0.0, 1.0, 1.0}}},
        // Gaussian band |x + y - 1| <= h: two parallel lines x + y - 1 -/+ h = 0.
        BoundaryCase{"GaussianBand",
                     "Value",
                     {1.0, 1.0},
                     -1.0,
                     {0.0, 0.0},
                     1,
                     2,
                     true,
                     {{1.0, 1.0, -1.0 + h}, {1.0, 1.0, -1.0 - h}},
                     {{0.0, 1.0 - h, 1.0 - h, 0.0}, {h, 1.0, 1.0, h}}},
        // Gaussian with no weight on x: two horizontal lines 2y - 1 -/+ h = 0.
        BoundaryCase{"GaussianZeroWeightOnX",
                     "Value",
                     {0.0, 2.0},
                     -1.0,
                     {0.0, 0.0},
                     1,
                     2,
                     true,
                     {{0.0, 2.0, -1.0 + h}, {0.0, 2.0, -1.0 - h}},
                     {{0.0, (1.0 - h) / 2.0, 1.0, (1.0 - h) / 2.0},
                      {0.0, (1.0 + h) / 2.0, 1.0, (1.0 + h) / 2.0}}},
        // Both axis weights zero: the answer does not depend on these two inputs.
        BoundaryCase{"BothAxisWeightsZero",
                     "Binary",
                     {0.0, 0.0, 3.0},
                     -1.0,
                     {0.0, 0.0, 1.0},
                     1,
                     2,
                     false,
                     {},
                     {}},
        BoundaryCase{
            "GaussianBothZero", "Value", {0.0, 0.0}, 0.25, {0.0, 0.0}, 1, 2, false, {}, {}},
        // One input: the y axis is the response, the boundary the upright line 4x - 2 = 0.
        BoundaryCase{"OneInputStep",
                     "Binary",
                     {4.0},
                     -2.0,
                     {0.0},
                     1,
                     0,
                     true,
                     {{4.0, 0.0, -2.0}},
                     {{0.5, 0.0, 0.5, 1.0}}},
        // One Gaussian input: upright lines at x = (1 -/+ h) / 2.
        BoundaryCase{"OneInputGaussian",
                     "Value",
                     {2.0},
                     -1.0,
                     {0.0},
                     1,
                     0,
                     true,
                     {{2.0, 0.0, -1.0 + h}, {2.0, 0.0, -1.0 - h}},
                     {{(1.0 - h) / 2.0, 0.0, (1.0 - h) / 2.0, 1.0},
                      {(1.0 + h) / 2.0, 0.0, (1.0 + h) / 2.0, 1.0}}}),
    [](const testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

// BoundaryNetLevels gives the net inputs at which a unit of the type reaches one half: a Gaussian
// has two, at -h and +h, and the last check ties h to GaussianActivation itself.
TEST(BoundaryLevels, GaussianHalfWidthIsTheHandValue) {
    const auto levels = BoundaryNetLevels(UnitTypeIndex(kTypeValue));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_NEAR(levels[1], kBandHalfWidth, 1e-15);
    EXPECT_EQ(levels[0], -levels[1]);
    EXPECT_NEAR(GaussianActivation(kBandHalfWidth), 0.5, 1e-15);
}

TEST(UnitResponse, IsWhatPresentingThePatternGivesForEveryUnitType) {
    for (const char* type : {kTypeBinary, kTypeIntDev, kTypeValue}) {
        NetworkState state = OneUnit(type, {0.3, -0.7, 0.45}, 0.1, {0.9, 0.2, 0.6});
        // UnitResponse is asked before PresentPattern runs, so its answer cannot come from an
        // Activation that presenting the pattern left behind.
        const double response = UnitResponse(state, 1, 1);
        PresentPattern(state, 1);
        EXPECT_EQ(response, state.OutputUnits[1].Activation) << type;
    }
}

TEST(UnitResponses, AreUnitResponseForEveryPatternBitForBit) {
    // 7 patterns: one block of four and three left over; 5 inputs; every unit type.
    for (const char* type : {kTypeBinary, kTypeIntDev, kTypeValue}) {
        NetworkState state =
            OneUnit(type, {0.3, -0.7, 0.45, 0.11, -0.93}, 0.1, {0.9, 0.2, 0.6, 0.7, 0.3});
        // The one-pattern input table from OneUnit is replaced by a seven-pattern one; the other
        // pattern tables keep their one-pattern size.
        state.NumPatterns = 7;
        state.InputPatterns = Table2D<double>(7, 5);
        for (std::int32_t p = 1; p <= 7; ++p) {
            for (std::int32_t i = 1; i <= 5; ++i) {
                // Inputs run from -0.6 to 16 / 9 - 0.6, about 1.18; pattern 1, input 1 gives (13 +
                // 7) % 17 = 3 and 3 / 9 - 0.6, about -0.267.
                state.InputPatterns(p, i) = ((p * 13 + i * 7) % 17) / 9.0 - 0.6;
            }
        }
        std::vector<double> responses;
        UnitResponses(state, 1, responses);
        ASSERT_EQ(responses.size(), 7u);
        for (std::int32_t p = 1; p <= 7; ++p) {
            const double one = UnitResponse(state, p, 1);
            // memcmp compares the bits, so a difference that == hides, such as -0 against 0, still
            // fails.
            EXPECT_EQ(std::memcmp(&responses[static_cast<std::size_t>(p - 1)], &one, sizeof one), 0)
                << type << " pattern " << p;
        }
    }
}

TEST(ClipLine, LineOutsideTheRectangleGivesNothing) {
    // x + y - 3 = 0 stays above the square, whose largest x + y is 2, and 0 x + 0 y + 1 = 0 holds
    // at no point.
    EXPECT_FALSE(ClipLine(PlaneLine{1.0, 1.0, -3.0}, PlaneRect{0.0, 0.0, 1.0, 1.0}).has_value());
    EXPECT_FALSE(ClipLine(PlaneLine{0.0, 0.0, 1.0}, PlaneRect{0.0, 0.0, 1.0, 1.0}).has_value());
}

TEST(PatternSpaceRect, CoversEveryPatternWithAMarginAndAtLeastTheUnitSquare) {
    NetworkState state = OneUnit("Binary", {1.0, 1.0}, 0.0, {0.2, 0.3});
    // (0.2, 0.3) lies inside the unit square, so the rectangle is that square widened by 0.1 on
    // each side.
    PlaneRect rect = PatternSpaceRect(state, 1, 2);
    EXPECT_DOUBLE_EQ(rect.Left, -0.1);
    EXPECT_DOUBLE_EQ(rect.Right, 1.1);
    EXPECT_DOUBLE_EQ(rect.Bottom, -0.1);
    EXPECT_DOUBLE_EQ(rect.Top, 1.1);
    // With the pattern at (-3, 5) the spans become -3 to 1 and 0 to 5, and each side moves out by
    // a tenth of its span: 0.4 and 0.5.
    state.InputPatterns(1, 1) = -3.0;
    state.InputPatterns(1, 2) = 5.0;
    rect = PatternSpaceRect(state, 1, 2);
    EXPECT_DOUBLE_EQ(rect.Left, -3.4);
    EXPECT_DOUBLE_EQ(rect.Right, 1.4);
    EXPECT_DOUBLE_EQ(rect.Bottom, -0.5);
    EXPECT_DOUBLE_EQ(rect.Top, 5.5);
}

} // namespace
} // namespace talverwick
