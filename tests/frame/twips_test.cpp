/*
 * Checks the twips.h helpers: twip-to-pixel rounding at a given dpi (1440 twips per inch) and the
 * reverse, rectangles converted through a page's dpi, and per-widget records of a design place and
 * a page scroll offset. PlaceInTwips combines these records, keeping the design place unchanged
 * while showing the control shifted by the page offset.
 */
#include "twips.h"

#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace talverwick {
namespace {

// At 96 dpi a pixel is 15 twips, so 10665 gives 711, 7 twips (0.47 px) gives 0 and 8 (0.53 px)
// gives 1. At 120 dpi 330 twips is exactly 27.5 pixels and gives 28, and -330 gives -28, so halves
// round away from zero and negatives mirror positives.
TEST(TwipsTest, TwipsToPixels_RoundsAtEachDpi) {
    struct Row {
        double twips;
        int dpi;
        int pixels;
    };
    const Row rows[] = {
        {15, 96, 1},    {10665, 96, 711}, {9135, 96, 609},  {7, 96, 0},
        {8, 96, 1},     {-15, 96, -1},    {330, 120, 28},   {-330, 120, -28},
        {330, 144, 33}, {330, 192, 44},   {1440, 192, 192}, {10785, 192, 1438},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.twips << " twips at " << row.dpi << " dpi");
        EXPECT_EQ(TwipsToPixels(row.twips, row.dpi), row.pixels);
    }
}

// Rounding a pixel's twip value to a whole twip and converting back must give the same pixel for
// every dpi listed, so a place read from pixels loses nothing.
TEST(TwipsTest, PixelsToTwipsAndBack_GivesSamePixelAtEachDpi) {
    for (const int dpi : {72, 96, 120, 144, 168, 192, 288}) {
        for (int pixels = -50; pixels <= 2000; ++pixels) {
            const double twips = std::lround(PixelsToTwips(pixels, dpi));
            ASSERT_EQ(TwipsToPixels(twips, dpi), pixels) << pixels << " px at " << dpi << " dpi";
        }
    }
    EXPECT_DOUBLE_EQ(PixelsToTwips(711, 96), 10665.0);
    EXPECT_DOUBLE_EQ(PixelsToTwips(1, 120), 12.0);
}

// The right rectangle starts at the twip where the left one ends, and in pixels it must start
// exactly at the left one's right edge, with no gap or overlap.
TEST(TwipsTest, TwipsRectToPixels_TouchingRectsStillTouch) {
    QWidget page;
    const QRect left = TwipsRectToPixels(&page, 0, 0, 1000, 500);
    const QRect right = TwipsRectToPixels(&page, 1000, 500, 1000, 500);
    EXPECT_EQ(left.x() + left.width(), right.x());
    EXPECT_EQ(left.y() + left.height(), right.y());
    EXPECT_EQ(left.width(), TwipsToPixelsX(&page, 1000));
}

TEST(TwipsTest, PlaceInTwips_RecordsDesignPlaceAndHonoursPageScroll) {
    QWidget page;
    auto* control = new QWidget(&page);
    PlaceInTwips(control, 1500, 2000, 1200, 450);
    EXPECT_EQ(DesignPlaceInTwips(control), QRect(1500, 2000, 1200, 450));
    EXPECT_EQ(control->geometry(), TwipsRectToPixels(&page, 1500, 2000, 1200, 450));

    // With an offset of 300, 500 twips the control shows at 1500 - 300 and 2000 - 500. Its size
    // and recorded design place stay unchanged.
    SetScrollOffsetInTwips(&page, QPoint(300, 500));
    PlaceInTwips(control, 1500, 2000, 1200, 450);
    EXPECT_EQ(control->pos(), QPoint(TwipsToPixelsX(&page, 1200), TwipsToPixelsY(&page, 1500)));
    EXPECT_EQ(control->size(), TwipsRectToPixels(&page, 1500, 2000, 1200, 450).size());
    EXPECT_EQ(DesignPlaceInTwips(control), QRect(1500, 2000, 1200, 450));
}

// A widget with no record gives an empty optional, and a missing offset, even on null, reads as
// zero.
TEST(TwipsTest, DesignPlace_AbsentUntilRecorded) {
    QWidget control;
    EXPECT_FALSE(DesignPlaceInTwips(&control).has_value());
    EXPECT_EQ(ScrollOffsetInTwips(&control), QPoint(0, 0));
    EXPECT_EQ(ScrollOffsetInTwips(nullptr), QPoint(0, 0));
}

} // namespace
} // namespace talverwick
