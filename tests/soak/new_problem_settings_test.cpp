// "Train A New Network On A New Problem" asks whether the present settings go with the student
// to the new file; No, the default answer, starts the new file from the defaults.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "soak_support.h"

namespace talverwick::testing {
namespace {

class NewProblemSettingsTest : public WholeTrainerTest {
protected:
    NewProblemSettingsTest() : WholeTrainerTest({"and.net", "or.net"}) {}

    // Trains and.net with settings unlike the defaults, then chooses the new-problem entry
    // answering `answer` and reads or.net.
    void TrainThenNewProblem(std::optional<MessageAnswer> answer) {
        App().Open(PageId::LoadFile);
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
        Click(Find<QRadioButton>(PageId::Perceptron, "OptionDelta(1)"));
        Click(Find<QRadioButton>(PageId::Perceptron, "OptionNotRandom"));
        Find<QLineEdit>(PageId::Perceptron, "LRateBox")->setText(QStringLiteral("0.35"));
        Find<QLineEdit>(PageId::Perceptron, "SweepsBox")->setText(QStringLiteral("40"));
        Click(Find<QCheckBox>(PageId::Perceptron, "Check1(1)"));
        Click(Find<QPushButton>(PageId::Perceptron, "StartTraining"));
        ASSERT_EQ(State().EpochCount, 40);
        Click(Find<QPushButton>(PageId::Perceptron, "TestRecall"));
        // The unsaved network is let go; then the question about the settings.
        messages_->answers = {MessageAnswer::DontSave};
        if (answer) {
            messages_->answers.push_back(*answer);
        }
        auto* list = Find<QListWidget>(PageId::TestPerceptron, "ContinueList");
        ASSERT_NE(list, nullptr);
        DoubleClickEntry(list, list->item(2)->text());
        Settle();
        ASSERT_EQ(messages_->shown.size(), 2u);
        EXPECT_EQ(messages_->shown[1].defaultButton, MessageAnswer::No);
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("or.net"));
    }
    QString Box(const char* name) { return Find<QLineEdit>(PageId::Perceptron, name)->text(); }
    bool Checked(const char* name) {
        return Find<QAbstractButton>(PageId::Perceptron, name)->isChecked();
    }
};

TEST_F(NewProblemSettingsTest, AnsweredYes_TheNewFileStartsWithThePresentSettings) {
    ASSERT_NO_FATAL_FAILURE(TrainThenNewProblem(MessageAnswer::Yes));
    EXPECT_EQ(State().TrainingFileName, "or.net");
    EXPECT_EQ(State().LearningRule, "Gradient");
    EXPECT_FALSE(State().RandomizeOrder);
    EXPECT_TRUE(Checked("OptionDelta(1)"));
    EXPECT_TRUE(Checked("OptionNotRandom"));
    EXPECT_EQ(Box("LRateBox"), QStringLiteral("0.35"));
    EXPECT_EQ(Box("SweepsBox"), QStringLiteral("40"));
    EXPECT_FALSE(Checked("Check1(1)"));
}

TEST_F(NewProblemSettingsTest, DefaultAnswer_TheNewFileStartsFromTheDefaults) {
    ASSERT_NO_FATAL_FAILURE(TrainThenNewProblem(std::nullopt));
    EXPECT_EQ(State().LearningRule, "Delta");
    EXPECT_TRUE(State().RandomizeOrder);
    EXPECT_TRUE(Checked("OptionDelta(0)"));
    EXPECT_EQ(Box("LRateBox"), QStringLiteral("0.50"));
    EXPECT_EQ(Box("SweepsBox"), QStringLiteral("1000"));
    EXPECT_TRUE(Checked("Check1(1)"));
}

} // namespace
} // namespace talverwick::testing
