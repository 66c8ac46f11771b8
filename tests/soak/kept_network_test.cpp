// The setup page and the test-and-continue page together, driven with the mouse: the trained
// network, its settings and its numbers survive the trips between them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "perceptron.h"
#include "soak_support.h"

namespace talverwick::testing {
namespace {

class KeptNetworkTest : public WholeTrainerTest {
protected:
    KeptNetworkTest() : WholeTrainerTest({"and.net"}) {}

    // A sigmoid network on AND trained for 900 epochs, then "Test Recall".
    void TrainAndTestRecall() {
        App().Open(PageId::LoadFile);
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
        // Index 1 of the rule options; the checks after Keep Weights expect it to give
        // kRuleGradient.
        Click(Setup<QRadioButton>("OptionDelta(1)"));
        Setup<QLineEdit>("SweepsBox")->setText(QStringLiteral("900"));
        Setup<QLineEdit>("LRateBox")->setText(QStringLiteral("0.7"));
        // Clicking unticks Check1(1), as the check after Keep Weights expects, so the run ends
        // only at the 900-epoch maximum, which the next assertion relies on.
        Click(Setup<QCheckBox>("Check1(1)"));
        Click(Setup<QPushButton>("StartTraining"));
        ASSERT_EQ(State().EpochCount, 900);
        Click(Setup<QPushButton>("TestRecall"));
        Settle();
        ASSERT_TRUE(IsOpen(PageId::TestPerceptron));
    }

    void KeepWeightsAndContinue() {
        DoubleClickEntry(Find<QListWidget>(PageId::TestPerceptron, "ContinueList"),
                         QStringLiteral("Keep Current Weights And Continue Training"));
        Settle();
    }
};

TEST_F(KeptNetworkTest, KeepWeightsAfterSetupPageClosed_ContinuesTheSigmoidNetwork) {
    ASSERT_NO_FATAL_FAILURE(TrainAndTestRecall());
    // Read before the setup page closes, so the check after Keep Weights proves the trained weight
    // came back unchanged rather than being retrained or reset.
    const double weight = State().Weights(1, 1).Weight;
    // With the setup page gone, Keep Weights must open it again, refilled from the kept state.
    App().Close(PageId::Perceptron); // the student closes the setup window
    Settle();

    KeepWeightsAndContinue();

    ASSERT_TRUE(IsOpen(PageId::Perceptron));
    EXPECT_EQ(State().LearningRule, kRuleGradient);
    EXPECT_EQ(State().Weights(1, 1).Weight, weight);
    EXPECT_TRUE(Setup<QRadioButton>("OptionDelta(1)")->isChecked());
    EXPECT_EQ(Setup<QLineEdit>("SweepsBox")->text(), "900");
    EXPECT_EQ(Setup<QLineEdit>("LRateBox")->text(), "0.7");
    EXPECT_FALSE(Setup<QCheckBox>("Check1(1)")->isChecked());
    EXPECT_TRUE(Setup<QPushButton>("Continue")->isVisible());
    EXPECT_TRUE(Setup<QPushButton>("TestRecall")->isVisible());
    EXPECT_EQ(StatusTexts().first(), "Epochs: 900");

    // Continue adds SweepsBox's 900 epochs to the kept count: 900 + 900 = 1800. The rate and the
    // output unit's activation type must still be the ones chosen before the setup page closed.
    Click(Setup<QPushButton>("Continue"));
    EXPECT_EQ(State().EpochCount, 1800);
    EXPECT_EQ(State().LearningRate, 0.7);
    EXPECT_EQ(State().OutputUnits[1].ActivationType, kTypeIntDev);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(KeptNetworkTest, SetupWindowClickedWithTestPageOpen_KeepsTheNumbersThroughKeepWeights) {
    ASSERT_NO_FATAL_FAILURE(TrainAndTestRecall());
    // The status lines as training left them, before any page was reopened.
    const QStringList final = StatusTexts();
    ASSERT_EQ(final.first(), "Epochs: 900");

    // Only bringing the setup window forward; its status lines must stay exactly as they were.
    App().Open(PageId::Perceptron); // the student clicks the setup window
    Settle();
    EXPECT_EQ(StatusTexts(), final);

    Click(Find<QPushButton>(PageId::Perceptron, "TestRecall"));
    Settle();
    KeepWeightsAndContinue();
    EXPECT_FALSE(IsOpen(PageId::TestPerceptron));
    // After Keep Weights the lines are computed again: the count and the second line match, the
    // third is blank, and all 4 AND patterns count as hits.
    const QStringList recomputed = StatusTexts();
    EXPECT_EQ(recomputed[0], "Epochs: 900");
    EXPECT_EQ(recomputed[1], final[1]);
    EXPECT_EQ(recomputed[2], "");
    EXPECT_EQ(recomputed[3], "  Hits: 4.00");
}

} // namespace
} // namespace talverwick::testing
