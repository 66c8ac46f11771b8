/*
 * Checks how a FormFrame joined to a page adds two scroll bars and a corner box. The frame shows
 * them only when the page's inner area is smaller than the design client size, and it moves the
 * page's top-level controls by the bar values in twips. The fixture places every control through
 * PlaceInTwips, which records its design place. It then joins the frame, sizes the page to the
 * design client size, shows it and applies the load rule, and finally looks the frame's controls
 * up by object name. The tests resize the inner area in twips and compare places through the
 * twips.h conversions, so the expectations hold at any screen dpi.
 */
#include "form_frame.h"
#include "twips.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace talverwick {
namespace {

// The load page's design: client 10665 x 9135 twips.
constexpr FrameDesign kLoadPageDesign{
    10785, 9540, {0, 8805, 10335, 330}, {10335, 0, 330, 8805}, {10275, 8760, 405, 390}};

// A small page at the load page's design size (client 10665 x 9135 twips) with a button,
// a group box holding an option, a line, and two text boxes near opposite corners.
class FormFrameTest : public ::testing::Test {
protected:
    // The frame is joined only after the design controls exist. The page is shown before
    // ApplyLoadRule because isVisible is false for every child of a hidden page. The bars and
    // corner are found by object name, so these pointers stay null if the frame names them
    // otherwise, which the first test asserts.
    FormFrameTest() {
        command_ = AddControl<QPushButton>("Command1", 1500, 2000, 1200, 450);
        group_ = AddControl<QGroupBox>("Frame1", 3000, 3000, 3000, 2000);
        // The option is a child of the group box, not of the page, so it is not a top-level
        // control; the scroll tests expect it to keep its place inside the group.
        option_ = new QRadioButton(QStringLiteral("Option"), group_);
        PlaceInTwips(option_, 120, 240, 1500, 300);
        line_ = AddControl<QFrame>("Line1", 0, 6000, 6000, 30);
        line_->setFrameShape(QFrame::HLine);
        topText_ = AddControl<QLineEdit>("Text1", 120, 120, 1500, 300);
        bottomText_ = AddControl<QLineEdit>("Text2", 8500, 8400, 1500, 300);
        frame_ = new FormFrame(&page_, kLoadPageDesign);
        page_.resize(frame_->DesignClientSize());
        page_.show();
        frame_->ApplyLoadRule();
        hor_ = page_.findChild<QScrollBar*>(QStringLiteral("HorFormScroll"));
        ver_ = page_.findChild<QScrollBar*>(QStringLiteral("VerFormScroll"));
        corner_ = page_.findChild<QWidget*>(QStringLiteral("Corner"));
    }

    // The control is placed through PlaceInTwips so its design place is recorded. The page owns it
    // through Qt parenting.
    template <typename Control>
    Control* AddControl(const char* name, int left, int top, int width, int height) {
        auto* control = new Control(&page_);
        control->setObjectName(QString::fromLatin1(name));
        PlaceInTwips(control, left, top, width, height);
        return control;
    }

    // Gives the page an inner area of width x height twips.
    void ResizeClient(int width, int height) {
        // The size uses the page's own dpi. processEvents delivers any pending resize handling to
        // the frame before the caller reads bar state, and the assertion catches a window that
        // refused the size.
        const QSize size(TwipsToPixelsX(&page_, width), TwipsToPixelsY(&page_, height));
        page_.resize(size);
        QApplication::processEvents();
        ASSERT_EQ(page_.size(), size);
    }

    QPoint Pixels(int left, int top) const {
        return QPoint(TwipsToPixelsX(&page_, left), TwipsToPixelsY(&page_, top));
    }
    // Goes through TwipsRectToPixels, so rectangles that touch in twips also touch in pixels, as
    // the frame's bar and corner places are expected to.
    QRect Pixels(int left, int top, int width, int height) const {
        return TwipsRectToPixels(&page_, left, top, width, height);
    }
    QRect Pixels(const QRect& twips) const {
        return Pixels(twips.x(), twips.y(), twips.width(), twips.height());
    }

    QWidget page_;
    FormFrame* frame_ = nullptr;
    QPushButton* command_ = nullptr;
    QGroupBox* group_ = nullptr;
    QRadioButton* option_ = nullptr;
    QFrame* line_ = nullptr;
    QLineEdit* topText_ = nullptr;
    QLineEdit* bottomText_ = nullptr;
    QScrollBar* hor_ = nullptr;
    QScrollBar* ver_ = nullptr;
    QWidget* corner_ = nullptr;
};

// Both steps are 1 and the minimum is 0, so one arrow or track click moves the page by exactly one
// twip. The design client size is 10665 x 9135 twips, for example 711 x 609 pixels at 96 dpi.
TEST_F(FormFrameTest, Join_CreatesHiddenFrameControlsWithTwipSteps) {
    ASSERT_NE(hor_, nullptr);
    ASSERT_NE(ver_, nullptr);
    ASSERT_NE(corner_, nullptr);
    EXPECT_EQ(hor_->orientation(), Qt::Horizontal);
    EXPECT_EQ(ver_->orientation(), Qt::Vertical);
    for (const QScrollBar* bar : {hor_, ver_}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 1);
    }
    EXPECT_EQ(frame_->DesignClientSize(), Pixels(0, 0, 10665, 9135).size());
}

// Bars, corner and maxima for windows at, above and below the design size. A null rectangle
// means the control is hidden.
TEST_F(FormFrameTest, Resize_ShowsBarsAndCornerForEachShrinkCase) {
    // When only one side is short, its bar spans the whole other side: at 9165 x 9135 the
    // horizontal bar sits at 9135 - 330 = 8805. When both sides are short, each bar stops at the
    // other: 9165 - 330 = 8835. The 405 x 390 corner sits at 9165 - 405 = 8760 and 7635 - 390 =
    // 7245, overlapping the bar ends.
    struct Row {
        const char* name;
        int width, height;      // inner area, twips
        QRect hor, ver, corner; // expected places in twips
        // The maxima are 10785 minus the inner width and 9540 minus the inner height. For example,
        // 9165 wide gives 1620 and 7635 high gives 1905, with nothing taken off for the other bar.
        int horMax, verMax;
    };
    // clang-format off
    const Row rows[] = {
        {"at design size", 10665, 9135, {}, {}, {}, 0, 0},
        {"larger than design", 12000, 10000, {}, {}, {}, 0, 0},
        {"only narrower", 9165, 9135, {0, 8805, 9165, 330}, {}, {}, 1620, 0},
        {"one pixel narrower", 10650, 9135, {0, 8805, 10650, 330}, {}, {}, 135, 0},
        {"only lower", 10665, 7635, {}, {10335, 0, 330, 7635}, {}, 0, 1905},
        {"narrower and lower", 9165, 7635, {0, 7305, 8835, 330}, {8835, 0, 330, 7305},
         {8760, 7245, 405, 390}, 1620, 1905},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The "one pixel narrower" row is 15 twips short, one pixel at 96 dpi, and still shows the
        // horizontal bar.
        ResizeClient(row.width, row.height);
        const std::pair<QWidget*, QRect> expected[] = {
            {hor_, row.hor}, {ver_, row.ver}, {corner_, row.corner}};
        for (const auto& [control, place] : expected) {
            EXPECT_EQ(control->isVisible(), !place.isNull()) << control->objectName().toStdString();
            if (!place.isNull()) {
                EXPECT_EQ(control->geometry(), Pixels(place))
                    << control->objectName().toStdString();
            }
        }
        // Maxima are only checked for visible bars; the rows say nothing about a hidden bar's
        // range.
        if (!row.hor.isNull()) {
            EXPECT_EQ(hor_->maximum(), row.horMax);
        }
        if (!row.ver.isNull()) {
            EXPECT_EQ(ver_->maximum(), row.verMax);
        }
    }
}

// Scrolling 500 twips down lifts each top-level control 500 twips from its design place. The
// option moves with its group but keeps its position inside it. The bars stay on the bottom and
// right edges of the 9165 x 7635 area.
TEST_F(FormFrameTest, Scroll500Down_LiftsTopLevelControlsAndLeavesGroupContents) {
    ResizeClient(9165, 7635);
    const QPoint optionInGroup = option_->pos();
    ver_->setValue(500);
    EXPECT_EQ(frame_->LastVerValue(), 500);
    EXPECT_EQ(command_->pos(), Pixels(1500, 2000 - 500));
    EXPECT_EQ(group_->pos(), Pixels(3000, 3000 - 500));
    EXPECT_EQ(line_->pos(), Pixels(0, 6000 - 500));
    EXPECT_EQ(option_->pos(), optionInGroup);
    EXPECT_EQ(hor_->pos(), Pixels(0, 7635 - 330));
    EXPECT_EQ(ver_->pos(), Pixels(9165 - 330, 0));

    // Both offsets apply together, and scrolling moves controls without resizing them.
    hor_->setValue(300);
    EXPECT_EQ(frame_->LastHorValue(), 300);
    EXPECT_EQ(command_->pos(), Pixels(1500 - 300, 2000 - 500));
    EXPECT_EQ(command_->size(), Pixels(1500, 2000, 1200, 450).size());
}

// Arrow and track clicks move one twip; positions always come from the design place, so
// rounding twips to pixels never accumulates.
TEST_F(FormFrameTest, ArrowAndTrackSteps_MoveOneTwipEachWithoutDrift) {
    // Single steps and page steps alternate; both are 1, so after n actions the value is n. Each
    // position is checked against the design place minus n, so any rounding drift would show.
    ResizeClient(9165, 7635);
    for (int step = 1; step <= 40; ++step) {
        ver_->triggerAction(step % 2 == 0 ? QAbstractSlider::SliderSingleStepAdd
                                          : QAbstractSlider::SliderPageStepAdd);
        ASSERT_EQ(ver_->value(), step);
        ASSERT_EQ(frame_->LastVerValue(), step);
        ASSERT_EQ(command_->pos(), Pixels(1500, 2000 - step)) << "after step " << step;
    }
    // Forty rounds push the horizontal value to 40 and bring the vertical value back to 0.
    for (int step = 39; step >= 0; --step) {
        hor_->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        ver_->triggerAction(QAbstractSlider::SliderSingleStepSub);
    }
    EXPECT_EQ(command_->pos(), Pixels(1500 - 40, 2000));
    hor_->setValue(0);
    // Returning both bars to 0 restores the exact design geometry, with no leftover pixel.
    EXPECT_EQ(command_->geometry(), Pixels(1500, 2000, 1200, 450));
}

TEST_F(FormFrameTest, MaximumBelowValue_BringsValueDownAndShiftsControls) {
    // At full height only the horizontal bar shows, with maximum 10785 - 9165 = 1620, so 1600 is
    // allowed.
    ResizeClient(9165, 9135);
    hor_->setValue(1600);
    // At 10635 wide the maximum drops to 150, below 1600. The slider clamps the value to 150, and
    // the controls must follow the clamped value rather than stay at 1600.
    ResizeClient(10635, 9135);
    EXPECT_EQ(hor_->maximum(), 10785 - 10635);
    EXPECT_EQ(frame_->LastHorValue(), 150);
    EXPECT_EQ(command_->pos(), Pixels(1500 - 150, 2000));
}

// Mended: an inner area no larger than a bar's thickness hides the bars instead of giving
// them negative sizes.
TEST_F(FormFrameTest, InnerAreaBelowBarThickness_HidesBars) {
    // Each size has a side of at most 330 twips, the bar thickness; 9165 x 330 is exactly the
    // thickness. Each round first scrolls to 500, so the check on the command also shows that
    // hiding the bars resets the offset.
    const QSize sizes[] = {{200, 5000}, {5000, 200}, {150, 150}, {9165, 330}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " twips");
        ResizeClient(9165, 7635);
        ver_->setValue(500);
        ResizeClient(size.width(), size.height());
        EXPECT_FALSE(hor_->isVisible());
        EXPECT_FALSE(ver_->isVisible());
        EXPECT_FALSE(corner_->isVisible());
        EXPECT_GE(hor_->width(), 0);
        EXPECT_GE(ver_->height(), 0);
        EXPECT_EQ(command_->pos(), Pixels(1500, 2000));
    }
}

// Mended: when a bar hides because the window grew again, the controls return to their
// design places in that direction.
TEST_F(FormFrameTest, GrowBackToDesignSize_ReturnsControlsToDesignPlaces) {
    ResizeClient(9165, 7635);
    hor_->setValue(300);
    ver_->setValue(500);

    // Restoring only the height hides the vertical bar and zeroes its offset, while the command
    // keeps its 300-twip horizontal offset.
    ResizeClient(9165, 9135);
    EXPECT_FALSE(ver_->isVisible());
    EXPECT_EQ(frame_->LastVerValue(), 0);
    EXPECT_EQ(command_->pos(), Pixels(1500 - 300, 2000));

    // Restoring the width too hides the horizontal bar, resets its value and returns every control
    // to its design place.
    ResizeClient(10665, 9135);
    EXPECT_FALSE(hor_->isVisible());
    EXPECT_EQ(hor_->value(), 0);
    EXPECT_EQ(frame_->LastHorValue(), 0);
    EXPECT_EQ(command_->geometry(), Pixels(1500, 2000, 1200, 450));
    EXPECT_EQ(group_->pos(), Pixels(3000, 3000));
}

// The setup page runs the load rule at every activation: the scroll position survives.
TEST_F(FormFrameTest, LoadRuleAgain_KeepsScrollPositionOfSmallWindow) {
    // Applying the load rule again to a window scrolled to 500 keeps the bars shown and the value
    // at 500, so the command stays at 2000 - 500 = 1500.
    ResizeClient(9165, 7635);
    ver_->setValue(500);
    frame_->ApplyLoadRule();
    EXPECT_TRUE(hor_->isVisible());
    EXPECT_TRUE(ver_->isVisible());
    EXPECT_TRUE(corner_->isVisible());
    EXPECT_EQ(ver_->value(), 500);
    EXPECT_EQ(command_->pos(), Pixels(1500, 1500));
}

TEST_F(FormFrameTest, ControlsAddedWhileScrolled_FollowTheirDesignPlaces) {
    ResizeClient(9165, 7635);
    ver_->setValue(500);
    // A control placed while scrolled shows at its design top minus the offset: 6000 - 500 = 5500.
    auto* placed = AddControl<QPushButton>("Command2", 1500, 6000, 1200, 450);
    EXPECT_EQ(placed->pos(), Pixels(1500, 5500));
    // This label has no recorded design place; it is moved in pixels and hidden.
    auto* moved = new QLabel(QStringLiteral("Label1"), &page_);
    moved->move(30, 100); // placed in pixels where the scrolled page shows it
    moved->hide();

    // Back at 0, the twip-placed button returns to its design top. The label moves 500 twips down
    // as well, hidden or not, so the frame reads its pixel place back in twips as a place seen
    // through the 500-twip offset.
    ver_->setValue(0);
    EXPECT_EQ(placed->pos(), Pixels(1500, 6000));
    const int movedLeft = std::lround(PixelsToTwipsX(&page_, 30));
    const int movedTop = std::lround(PixelsToTwipsY(&page_, 100));
    EXPECT_EQ(moved->pos(), Pixels(movedLeft, movedTop + 500));
}

// The label covers the whole design area with a filled background and is created after the frame
// joined. childAt at each bar's centre must still find the bar, so the frame keeps its controls
// above later siblings.
TEST_F(FormFrameTest, ControlCreatedAfterJoining_StaysBelowFrameControls) {
    ResizeClient(9165, 7635);
    auto* late = AddControl<QLabel>("Label2", 0, 0, 10665, 9135);
    late->setAutoFillBackground(true);
    late->show();
    QApplication::processEvents();
    EXPECT_EQ(page_.childAt(hor_->geometry().center()), hor_);
    EXPECT_EQ(page_.childAt(ver_->geometry().center()), ver_);
    EXPECT_EQ(page_.childAt(corner_->geometry().center()), corner_);
}

TEST_F(FormFrameTest, FocusMovingToHiddenControl_ScrollsItIntoView) {
    // At 6000 x 5000 the text box at 8500, 8400 twips lies outside the visible part.
    ResizeClient(6000, 5000);
    // Qt only moves focus inside the active window, so setFocus would otherwise leave focusWidget
    // unchanged.
    QApplication::setActiveWindow(&page_);
    topText_->setFocus();
    bottomText_->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), bottomText_);
    // The free area, in pixels, is left of the vertical bar and above the horizontal bar.
    const QRect free(0, 0, ver_->x(), hor_->y());
    EXPECT_TRUE(free.contains(bottomText_->geometry()))
        << "hor " << hor_->value() << " ver " << ver_->value();

    // The scroll that revealed the bottom box pushed the top box out; focusing it must scroll
    // back.
    topText_->setFocus();
    EXPECT_TRUE(free.contains(topText_->geometry()));
}

// Sends one wheel turn (eighths of a degree; 120 is a notch) to `target`.
void TurnWheel(QWidget* target, QPoint angle) {
    // The pixel delta is empty, so only the angle delta drives scrolling.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

TEST_F(FormFrameTest, WheelTurns_ScrollPageByTextLines) {
    ResizeClient(9165, 7635);
    // One notch scrolls wheelScrollLines text lines of 240 twips each; three lines, for example,
    // give 720 twips.
    const int notch = QApplication::wheelScrollLines() * 240;
    // A negative vertical angle turns the wheel toward the user and raises the vertical value.
    TurnWheel(&page_, QPoint(0, -120));
    EXPECT_EQ(ver_->value(), notch);
    EXPECT_EQ(command_->pos(), Pixels(1500, 2000 - notch));
    TurnWheel(&page_, QPoint(-120, 0));
    EXPECT_EQ(hor_->value(), notch);
    // A vertical turn over the horizontal bar moves that bar back to 0 and leaves the vertical
    // value alone.
    TurnWheel(hor_, QPoint(0, 120));
    EXPECT_EQ(hor_->value(), 0);
    EXPECT_EQ(ver_->value(), notch);
    TurnWheel(&page_, QPoint(0, 120));
    EXPECT_EQ(ver_->value(), 0);
}

} // namespace
} // namespace talverwick
