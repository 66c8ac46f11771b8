/*
 * Checks three helpers from box_numbers.h by table: the C-locale reader's accepted and refused
 * texts, half-to-even rounding, and the conversion of a double to a 32-bit whole number at both
 * ends of its range.
 */
#include "box_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace talverwick {
namespace {

TEST(CLocaleNumberReader, ReadsFiniteNumbersAndRefusesTheRest) {
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    const Row rows[] = {
        {"0.50", 0.5},    {" 1000 ", 1000.0}, {"\t-1.5\t", -1.5}, {"+.25", 0.25}, {"2e3", 2000.0},
        {"-0", -0.0},     {"1e-300", 1e-300}, {"", {}},           {"   ", {}},    {"abc", {}},
        {"1.5x", {}},     {"1 5", {}},        {"0,5", {}},        {"nan", {}},    {"-inf", {}},
        {"infinity", {}}, {"1e999", {}},      {"1e-400", {}},     {"+-1", {}},    {"++1", {}},
        {"+", {}},        {"0x10", {}},       {"\n1", {}},
    };
    const CLocaleNumberReader reader;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // EXPECT_EQ on optionals treats -0 as equal to 0, so the "-0" row checks only that the
        // text is read; its sign is checked in hostile_box_text_test.
        EXPECT_EQ(reader.ReadNumber(row.text), row.value);
    }
}

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
    // 0.49999999999999994 is the largest double below one half; adding 0.5 to it gives exactly
    // 1.0, so this row fails any rounding done by adding a half and flooring.
    const double rows[][2] = {{0.4, 0.0},   {0.5, 0.0},     {0.6, 1.0},
                              {1.5, 2.0},   {2.5, 2.0},     {3.5, 4.0},
                              {-0.5, 0.0},  {-1.5, -2.0},   {-2.5, -2.0},
                              {-2.6, -3.0}, {1e300, 1e300}, {0.49999999999999994, 0.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(RoundHalfEven(row[0]), row[1]);
    }
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

TEST(WholeNumber32, KeepsTheThirtyTwoBitRange) {
    EXPECT_EQ(WholeNumber32(2147483647.4), 2147483647);
    EXPECT_EQ(WholeNumber32(-2147483648.5), -2147483648); // half to even stays inside
    // The tie 2147483647.5 goes to the even 2147483648, one past the 32-bit maximum, so it is
    // refused.
    EXPECT_EQ(WholeNumber32(2147483647.5), std::nullopt);
    EXPECT_EQ(WholeNumber32(-2147483649.0), std::nullopt);
    EXPECT_EQ(WholeNumber32(std::nan("")), std::nullopt);
    EXPECT_EQ(WholeNumber32(100.5), 100);
}

} // namespace
} // namespace talverwick
