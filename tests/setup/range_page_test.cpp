// The two range pages, one test body for both: opening, the three ways "Use These Settings"
// ends, "Use Default Settings", texts that are not numbers, sign options and sliders.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "bias_start.h"
#include "perceptron.h"
#include "setup_test_support.h"
#include "weight_start.h"

namespace talverwick {
namespace {

// What a test needs to know about one range page.
struct RangeCase {
    // Identifies which of the two range pages this case opens.
    PageId id;
    const char* prefix; // "Wt" or "Bias"
    // Member pointers let one test body read and write either page's minimum, maximum and sign
    // through State().*.
    double NetworkState::*min;
    double NetworkState::*max;
    std::string NetworkState::*sign;
    // "0.10" is the two-decimal text the weight page opens with, while "0.1" in restoredMax is the
    // shortest form written after a range error.
    const char* designMax;   // the maximum box's text when the page opens
    double defaultMax;       // the default maximum
    const char* restoredMax; // the maximum box's text after a range error
    const char* negativeMessage;
};

// Gives gtest a readable name for the parameter in failure output instead of a byte dump.
void PrintTo(const RangeCase& range, std::ostream* out) {
    *out << (range.id == PageId::WeightStart ? "WeightStart" : "BiasStart");
}

const RangeCase kWeightCase{PageId::WeightStart,
                            "Wt",
                            &NetworkState::MinStartWeight,
                            &NetworkState::MaxStartWeight,
                            &NetworkState::WeightSign,
                            "0.10",
                            0.1,
                            "0.1",
                            "Minimum cannot be less than 0.  (It is an absolute value.)"};
const RangeCase kBiasCase{
    PageId::BiasStart,
    "Bias",
    &NetworkState::MinStartThreshold,
    &NetworkState::MaxStartThreshold,
    &NetworkState::ThresholdSign,
    "0.00",
    0.0,
    "0",
    "The entry for minimum bias cannot be less than zero.  (It is an absolute value)"};

class RangePageTest : public SetupPagesTest, public ::testing::WithParamInterface<RangeCase> {
protected:
    // Loads and.net and opens the setup page under the range page. A stored range of 0.2 to 0.7
    // with sign Pos is set before the range page opens, so each test can see what the page changes
    // at once and what waits for a button.
    void SetUp() override {
        LoadExample("and.net");
        App().Open<Perceptron>();
        // A range in force from before, with a sign the page must replace at once.
        State().*GetParam().min = 0.2;
        State().*GetParam().max = 0.7;
        State().*GetParam().sign = "Pos";
        page_ = App().Open(GetParam().id);
        ASSERT_NE(page_, nullptr);
    }

    // Puts the case's prefix into a name pattern: "Min%1Box" becomes "MinWtBox" on the weight page
    // and "MinBiasBox" on the bias page.
    QString Name(const char* pattern) const {
        return QString::fromLatin1(pattern).arg(QString::fromLatin1(GetParam().prefix));
    }
    QLineEdit* Box(const char* pattern) { return Control<QLineEdit>(page_, Name(pattern)); }
    QSlider* Slider(const char* pattern) { return Control<QSlider>(page_, Name(pattern)); }
    // Types both limits and clicks Use These Settings, which may close the page or raise a message
    // depending on the values.
    void Use(const char* minimum, const char* maximum) {
        Box("Min%1Box")->setText(QString::fromLatin1(minimum));
        Box("Max%1Box")->setText(QString::fromLatin1(maximum));
        Click(Control<QPushButton>(page_, QStringLiteral("UseButton")));
    }
    bool PageOpen() { return App().Find(GetParam().id) != nullptr; }
    double Min() { return State().*GetParam().min; }
    double Max() { return State().*GetParam().max; }
    std::string Sign() { return State().*GetParam().sign; }

    TrainerPage* page_ = nullptr;
};

// Opening resets the sign to Both at once but leaves the stored range alone. The weight page's
// maximum slider reads 10, that is 0.10 in hundredths, and has a page step of 2 where the bias
// page has 5.
TEST_P(RangePageTest, Opening_ShowsDesignTextsAndMakesTheSignBoth) {
    EXPECT_EQ(Box("Min%1Box")->text(), "0.00");
    EXPECT_EQ(Box("Max%1Box")->text(), QString::fromLatin1(GetParam().designMax));
    EXPECT_EQ(Slider("Min%1Slider")->value(), 0);
    EXPECT_EQ(Slider("Max%1Slider")->value(), GetParam().id == PageId::WeightStart ? 10 : 0);
    EXPECT_EQ(Slider("Max%1Slider")->pageStep(), GetParam().id == PageId::WeightStart ? 2 : 5);
    EXPECT_TRUE(Control<QRadioButton>(page_, Name("Both%1Option"))->isChecked());
    EXPECT_EQ(Sign(), "Both");
    EXPECT_EQ(Min(), 0.2); // the range itself waits for a button
    EXPECT_EQ(Max(), 0.7);
}

TEST_P(RangePageTest, UseTheseSettings_AcceptsAnEqualRangeAndCloses) {
    Use("0.2", "0.2");
    EXPECT_FALSE(PageOpen());
    EXPECT_EQ(Min(), 0.2);
    EXPECT_EQ(Max(), 0.2);
    EXPECT_TRUE(Messages().shown.empty());
}

// A negative minimum draws a plain notice and is stored as its absolute value: "-0.1" becomes 0.1.
// The page stays open, and its slider stays where it was.
TEST_P(RangePageTest, UseTheseSettings_NegativeMinimumBecomesItsAbsoluteValue) {
    Use("-0.1", "0.2");
    ASSERT_EQ(Messages().shown.size(), 1U);
    const MessageRequest& shown = Messages().shown[0];
    EXPECT_EQ(shown.icon, MessageIcon::None);
    EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    EXPECT_EQ(shown.title, "Talverwick Lite");
    EXPECT_EQ(shown.text, QString::fromLatin1(GetParam().negativeMessage));
    EXPECT_TRUE(PageOpen());
    EXPECT_EQ(Box("Min%1Box")->text(), "0.1");
    EXPECT_EQ(Min(), 0.1);
    EXPECT_EQ(Max(), 0.2);
    EXPECT_EQ(Slider("Min%1Slider")->value(), 0); // the slider stays

    // Clicking again with the corrected texts runs every test once more, and this time the page
    // closes.
    Click(Control<QPushButton>(page_, QStringLiteral("UseButton")));
    EXPECT_FALSE(PageOpen()); // every test runs again, and now passes
}

// A maximum below the minimum draws a critical message and puts the default range back, both in
// the boxes and in the state. The sign chosen before is kept.
TEST_P(RangePageTest, UseTheseSettings_MaximumBelowMinimumRestoresTheDefaultRange) {
    Click(Control<QRadioButton>(page_, Name("Neg%1Option")));
    Use("0.3", "0.2");
    ASSERT_EQ(Messages().shown.size(), 1U);
    const MessageRequest& shown = Messages().shown[0];
    EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_EQ(shown.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(shown.title, "Talverwick Lite");
    // The two sentences of the message are joined by a carriage return.
    EXPECT_EQ(shown.text,
              "Maximum cannot be less than minimum.\rThe default range has been restored.");
    EXPECT_TRUE(PageOpen());
    EXPECT_EQ(Box("Min%1Box")->text(), "0");
    EXPECT_EQ(Box("Max%1Box")->text(), QString::fromLatin1(GetParam().restoredMax));
    EXPECT_EQ(Slider("Max%1Slider")->value(), GetParam().id == PageId::WeightStart ? 10 : 0);
    EXPECT_EQ(Min(), 0.0);
    EXPECT_EQ(Max(), GetParam().defaultMax);
    EXPECT_EQ(Sign(), "Neg"); // the sign is not touched
}

// Use Default Settings stores the default range, resets the sign to Both even though Pos was just
// clicked, and closes the page.
TEST_P(RangePageTest, UseDefaultSettings_StoresTheDefaultsAndCloses) {
    Click(Control<QRadioButton>(page_, Name("Pos%1Option")));
    Click(Control<QPushButton>(page_, QStringLiteral("ExitButton")));
    EXPECT_FALSE(PageOpen());
    EXPECT_EQ(Min(), 0.0);
    EXPECT_EQ(Max(), GetParam().defaultMax);
    EXPECT_EQ(Sign(), "Both");
}

// A minimum with letters, an empty maximum or a comma decimal each draw one warning. The page
// stays open and the stored range of 0.2 to 0.7 is kept.
TEST_P(RangePageTest, TextThatIsNotANumber_StoresNothing) {
    for (const auto& [minimum, maximum] :
         {std::pair{"abc", "0.5"}, std::pair{"0.1", ""}, std::pair{"0,5", "1"}}) {
        Messages().shown.clear();
        Use(minimum, maximum);
        ASSERT_EQ(Messages().shown.size(), 1U) << minimum << " " << maximum;
        EXPECT_EQ(Messages().shown[0].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(PageOpen());
        EXPECT_EQ(Min(), 0.2);
        EXPECT_EQ(Max(), 0.7);
    }
}

// A sign option writes the state as soon as it is clicked. A slider only rewrites its box, so 37
// shows "0.37" while the stored maximum stays 0.7, and typing in a box moves no slider.
TEST_P(RangePageTest, SignOptionsAndSliders_ActAtOnceOnTheirOwnThings) {
    Click(Control<QRadioButton>(page_, Name("Pos%1Option")));
    EXPECT_EQ(Sign(), "Pos");
    Click(Control<QRadioButton>(page_, Name("Neg%1Option")));
    EXPECT_EQ(Sign(), "Neg");
    Slider("Max%1Slider")->setValue(37);
    EXPECT_EQ(Box("Max%1Box")->text(), "0.37");
    EXPECT_EQ(Max(), 0.7); // until a button stores it
    Box("Min%1Box")->setText(QStringLiteral("0.25"));
    EXPECT_EQ(Slider("Min%1Slider")->value(), 0); // typing moves no slider
}

// Runs every test once per page, with the name generator ending each test name in WeightStart or
// BiasStart.
INSTANTIATE_TEST_SUITE_P(BothPages, RangePageTest, ::testing::Values(kWeightCase, kBiasCase),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             return info.param.id == PageId::WeightStart ? "WeightStart"
                                                                         : "BiasStart";
                         });

} // namespace
} // namespace talverwick
