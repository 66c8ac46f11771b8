// A training run on the setup page: stopping a run that cannot end, input held off while it
// goes, and the driver's corrections shown in the locale's form.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "perceptron.h"
#include "setup_test_support.h"

namespace talverwick {
namespace {

class RunTest : public SetupPagesTest, public ::testing::WithParamInterface<bool> {};

// XOR with only the all-hits method can never end by itself; Stop (or Esc) ends it.
TEST_P(RunTest, StopDuringAnAllHitsOnlyXorRun_EndsTheRun) {
    const bool byEscape = GetParam();
    Perceptron* page = OpenSetupPageOn("xor.net");
    auto* maximumMethod = Control<QCheckBox>(page, QStringLiteral("Check1(0)"));
    Click(maximumMethod);
    ASSERT_FALSE(maximumMethod->isChecked());
    auto* stop = Control<QPushButton>(page, QStringLiteral("StopTraining"));
    auto* exit = Control<QPushButton>(page, QStringLiteral("Command2"));

    bool stopShown = false;
    bool runButtonsHidden = false;
    std::int32_t epochsWhenStopped = 0;
    QTimer::singleShot(150, page, [&] {
        stopShown = stop->isVisible();
        runButtonsHidden = Control<QPushButton>(page, QStringLiteral("TestRecall"))->isHidden();
        Click(exit); // held off while the run goes
        Click(maximumMethod);
        epochsWhenStopped = State().EpochCount;
        if (byEscape) {
            QTest::keyClick(page, Qt::Key_Escape);
        } else {
            Click(stop);
        }
    });
    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));

    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(runButtonsHidden);
    EXPECT_GT(epochsWhenStopped, 0);
    EXPECT_EQ(State().EpochCount, epochsWhenStopped); // it ends after the epoch it was in
    EXPECT_EQ(App().Find<Perceptron>(), page);
    EXPECT_FALSE(maximumMethod->isChecked());
    EXPECT_FALSE(App().RunInProgress());
    EXPECT_TRUE(stop->isHidden());
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isVisible());
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("Continue"))->isVisible());
    EXPECT_TRUE(Control<QProgressBar>(page, QStringLiteral("EpochProgress"))->isHidden());
    auto* hits = Control<QLabel>(page, QStringLiteral("Picture1(4)"));
    EXPECT_EQ(hits->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(hits->text(), QStringLiteral("  Hits: %1.00").arg(State().Hits));
    EXPECT_EQ(Control<QLabel>(page, QStringLiteral("Picture1(1)"))->text(),
              QStringLiteral("Epochs: %1").arg(State().EpochCount));
    EXPECT_TRUE(Messages().shown.empty());
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrKey, RunTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Escape" : "StopButton";
                         });

TEST_F(SetupPagesTest, NegativeRate_GermanLocale_CorrectsTheBoxInItsForm) {
    QLocale::setDefault(QLocale(QLocale::German));
    Perceptron* page = OpenSetupPageOn("and.net");
    auto* rate = Control<QLineEdit>(page, QStringLiteral("LRateBox"));
    EXPECT_EQ(rate->text(), "0,50");
    auto* start = Control<QPushButton>(page, QStringLiteral("StartTraining"));

    rate->setText(QStringLiteral("-1"));
    Click(start);
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(Messages().shown[0].title, "Learning Rate");
    EXPECT_EQ(Messages().shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(rate->text(), "0,10");
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("StopTraining"))->isHidden());

    rate->setText(QStringLiteral("0,25"));
    Click(start);
    EXPECT_EQ(State().LearningRate, 0.25);
    EXPECT_EQ(State().HitCriterion, 0.01);
    EXPECT_EQ(Messages().shown.size(), 1U);
}

TEST_F(SetupPagesTest, RefusedEndingMethods_TickBothBoxesAgain) {
    Perceptron* page = OpenSetupPageOn("and.net");
    for (const char* name : {"Check1(0)", "Check1(1)"}) {
        Control<QCheckBox>(page, QString::fromLatin1(name))->setChecked(false);
    }
    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(Messages().shown[0].title, "No stopping method set");
    for (const char* name : {"Check1(0)", "Check1(1)"}) {
        EXPECT_TRUE(Control<QCheckBox>(page, QString::fromLatin1(name))->isChecked()) << name;
    }
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isHidden());
}

} // namespace
} // namespace talverwick
