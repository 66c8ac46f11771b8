// Saving a trained network from the test page and opening it from the load page, driven with
// the mouse: the reopened network trains on exactly as the one that never left the session,
// and the unsaved-work question comes exactly when training would be lost.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <bit>
#include <cstdint>

#include "network_file.h"
#include "perceptron.h"
#include "report_writer.h"
#include "soak_support.h"

namespace talverwick::testing {
namespace {

// One parameter of the suite: which learning rule and whether thresholds are trained.
struct PageCase {
    int Rule; // index of the rule's option, OptionDelta(n)
    // True clicks OptionFreeze, false clicks OptionNoFreeze.
    bool Freeze;
};

// What a session shows and holds after its runs.
struct Outcome {
    // Copied from the live state, so later runs cannot change it.
    NetworkState State;
    QStringList Status;
    // Empty if WriteReport gave nothing.
    QByteArray Report;
};

// Loads majority3.net and runs once for each PageCase instantiated below.
class NetworkFilePagesTest : public WholeTrainerTest,
                             public ::testing::WithParamInterface<PageCase> {
protected:
    NetworkFilePagesTest() : WholeTrainerTest({"majority3.net"}) {}

    // Load page, rule and threshold choice, 25 epochs ending at the maximum only, printouts
    // every 10 epochs.
    void TrainTwentyFive() {
        App().Open(PageId::LoadFile);
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("majority3.net"));
        // The QByteArray is kept in a variable so the pointer from constData stays valid for the
        // call; for example, Rule 2 gives "OptionDelta(2)".
        const QByteArray rule = QStringLiteral("OptionDelta(%1)").arg(GetParam().Rule).toLatin1();
        Click(Setup<QRadioButton>(rule.constData()));
        Click(Setup<QRadioButton>(GetParam().Freeze ? "OptionFreeze" : "OptionNoFreeze"));
        Setup<QLineEdit>("SweepsBox")->setText(QStringLiteral("25"));
        Setup<QLineEdit>("PrintSweepsBox")->setText(QStringLiteral("10"));
        // Clicking unticks Check1(1), so the 25-epoch maximum is the only end and the count is
        // exact.
        Click(Setup<QCheckBox>("Check1(1)"));
        Click(Setup<QPushButton>("StartTraining"));
        ASSERT_EQ(State().EpochCount, 25);
    }

    void SaveFromTestPage(const QString& path) {
        Click(Setup<QPushButton>("TestRecall"));
        Settle();
        auto* list = Find<QListWidget>(PageId::TestPerceptron, "TestList");
        ASSERT_NE(list, nullptr);
        // One answer is kept per save dialog, and suggested grows by one entry for each dialog
        // shown. Padding to that size makes the path the answer to the next dialog.
        networkFiles_->saveAnswers.resize(networkFiles_->suggested.size());
        networkFiles_->saveAnswers.push_back(path);
        DoubleClickEntry(list, QStringLiteral("Save The Trained Network"));
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_EQ(Find<QLabel>(PageId::TestPerceptron, "FeedBackLabel")->text(),
                  QStringLiteral("The trained network has been saved."));
    }

    void ChooseContinueEntry(const char* text) {
        DoubleClickEntry(Find<QListWidget>(PageId::TestPerceptron, "ContinueList"),
                         QString::fromLatin1(text));
        Settle();
    }

    // Sets 35 more epochs on top of the 25 already run: 25 + 35 = 60.
    void ContinueThirtyFive() {
        Setup<QLineEdit>("SweepsBox")->setText(QStringLiteral("35"));
        Click(Setup<QPushButton>("Continue"));
        ASSERT_EQ(State().EpochCount, 60);
    }

    // The report is written from a copy with all seven sections on, using the app's own clock, so
    // two sessions can be compared byte for byte.
    Outcome Now() {
        NetworkState copy = State();
        const ReportSections all{true, true, true, true, true, true, true};
        const std::optional<QByteArray> report = WriteReport(copy, all, *App().World().clock);
        return {State(), StatusTexts(), report.value_or(QByteArray())};
    }
};

// Compares exact bit patterns, so -0.0 and 0.0 differ, a NaN matches itself, and even a last-bit
// drift fails.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST_P(NetworkFilePagesTest, SavedOpenedAndContinuedEqualsContinuedInOneSession) {
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("majority.tvn"));
    ASSERT_NO_FATAL_FAILURE(TrainTwentyFive());
    ASSERT_NO_FATAL_FAILURE(SaveFromTestPage(path));
    const QString suggested = networkFiles_->suggested.back();
    // The suggestion is the training file's base name with .tvn, in the current directory, even
    // though the test then saves elsewhere.
    EXPECT_EQ(suggested, QDir::currentPath() + QStringLiteral("/majority3.tvn"));
    // Taken right after saving, so it is what the reopened network should show before training
    // further.
    const QStringList savedStatus = StatusTexts();
    ChooseContinueEntry("Keep Current Weights And Continue Training");
    ASSERT_NO_FATAL_FAILURE(ContinueThirtyFive());
    const Outcome oneSession = Now();

    // A new problem: the continued training is let go, then the saved network is opened.
    Click(Setup<QPushButton>("TestRecall"));
    Settle();
    // The scripted answer lets the unsaved continued training go; the settings question that
    // follows has no scripted answer.
    messages_->answers = {MessageAnswer::DontSave};
    ChooseContinueEntry("Train A New Network On A New Problem");
    ASSERT_EQ(messages_->shown.size(), 2U); // save first? and keep the settings?
    ASSERT_TRUE(IsOpen(PageId::LoadFile));
    // The load page's open dialog is answered with the file saved earlier.
    networkFiles_->openAnswers = {path};
    Click(Find<QPushButton>(PageId::LoadFile, "OpenNetwork"));
    Settle();
    ASSERT_TRUE(IsOpen(PageId::Perceptron));
    EXPECT_FALSE(IsOpen(PageId::LoadFile));
    // 25, not 60: the file holds the state at save time, not the training done after it.
    EXPECT_EQ(State().EpochCount, 25);
    // Every status line but the one at index 2 must match.
    EXPECT_EQ(StatusTexts().mid(0, 2), savedStatus.mid(0, 2));
    EXPECT_EQ(StatusTexts().mid(3), savedStatus.mid(3));
    EXPECT_EQ(Setup<QLineEdit>("SweepsBox")->text(), QStringLiteral("25"));
    EXPECT_EQ(Setup<QLineEdit>("PrintSweepsBox")->text(), QStringLiteral("10"));
    EXPECT_FALSE(Setup<QCheckBox>("Check1(1)")->isChecked());
    EXPECT_TRUE(
        Setup<QRadioButton>(GetParam().Freeze ? "OptionFreeze" : "OptionNoFreeze")->isChecked());
    EXPECT_TRUE(Setup<QPushButton>("Continue")->isVisible());
    EXPECT_TRUE(Setup<QPushButton>("TestRecall")->isVisible());

    // Same 35 epochs from the same point, so everything below must equal the single-session run.
    ASSERT_NO_FATAL_FAILURE(ContinueThirtyFive());
    const Outcome reopened = Now();
    EXPECT_EQ(reopened.Status, oneSession.Status);
    EXPECT_EQ(reopened.Report, oneSession.Report);
    // Guards against both reports being empty and so trivially equal.
    EXPECT_FALSE(reopened.Report.isEmpty());
    const NetworkState& a = oneSession.State;
    const NetworkState& b = reopened.State;
    ASSERT_EQ(a.SseRowsInUse(), b.SseRowsInUse());
    // History rows are numbered from 1.
    for (std::int32_t k = 1; k <= a.SseRowsInUse(); ++k) {
        EXPECT_EQ(a.SseHistory[std::size_t(k)], b.SseHistory[std::size_t(k)]) << "row " << k;
    }
    EXPECT_EQ(Bits(a.LastPrintedSse), Bits(b.LastPrintedSse));
    EXPECT_EQ(Bits(a.TotalSse), Bits(b.TotalSse));
    for (std::int32_t i = 1; i <= a.NumInputs; ++i) {
        EXPECT_EQ(Bits(a.Weights(i, 1).Weight), Bits(b.Weights(i, 1).Weight)) << i;
    }
    EXPECT_EQ(Bits(a.OutputUnits[1].Threshold), Bits(b.OutputUnits[1].Threshold));
}

// Indexed by PageCase::Rule, in the order of OptionDelta(0) to OptionDelta(2).
const char* const kRuleNames[] = {"Delta", "Gradient", "Orvane"};

INSTANTIATE_TEST_SUITE_P(EveryRule, NetworkFilePagesTest,
                         ::testing::Values(PageCase{0, false}, PageCase{0, true},
                                           PageCase{1, false}, PageCase{1, true},
                                           PageCase{2, false}, PageCase{2, true}),
                         [](const auto& info) {
                             // For example, {1, true} is named GradientThresholdsHeld.
                             return std::string(kRuleNames[info.param.Rule]) +
                                    (info.param.Freeze ? "ThresholdsHeld" : "ThresholdsTrained");
                         });

class UnsavedWorkTest : public WholeTrainerTest {
protected:
    UnsavedWorkTest() : WholeTrainerTest({"and.net"}) {}

    void LoadAndTrain() {
        App().Open(PageId::LoadFile);
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
        Click(Find<QPushButton>(PageId::Perceptron, "StartTraining"));
    }

    // Keeps only the Save/Don't Save/Cancel questions, so the yes/no question about keeping the
    // settings is not counted.
    QStringList Questions() const {
        QStringList asked;
        for (const MessageRequest& request : messages_->shown) {
            if (request.buttons == MessageButtons::SaveDontSaveCancel) {
                asked << request.text;
            }
        }
        return asked;
    }
};

TEST_F(UnsavedWorkTest, NoQuestionWithoutTrainingNorAfterSaving) {
    App().Open(PageId::LoadFile);
    ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
    // Loading has already closed the load page, so the setup page is the only one open.
    App().Find(PageId::Perceptron)->close(); // the close box of the last page
    Settle();
    EXPECT_FALSE(IsOpen(PageId::Perceptron));
    // Nothing was trained, so there is nothing to lose and nothing to ask.
    EXPECT_TRUE(Questions().isEmpty());
}

TEST_F(UnsavedWorkTest, ExitAfterTraining_CancelKeepsThePagesSaveSavesThenEnds) {
    ASSERT_NO_FATAL_FAILURE(LoadAndTrain());
    messages_->answers = {MessageAnswer::Cancel};
    // Command2 exits the program from this page.
    Click(Find<QPushButton>(PageId::Perceptron, "Command2"));
    Settle();
    EXPECT_EQ(Questions(), QStringList{QStringLiteral("Save the trained network first?")});
    ASSERT_TRUE(IsOpen(PageId::Perceptron));

    // Save, with the dialog cancelled: nothing saved, the program stays.
    messages_->answers = {MessageAnswer::Save};
    Click(Find<QPushButton>(PageId::Perceptron, "Command2"));
    Settle();
    ASSERT_TRUE(IsOpen(PageId::Perceptron));

    const QString path = QDir(dir_.path()).filePath(QStringLiteral("and-saved.tvn"));
    // Pads the answers as in SaveFromTestPage, so this path answers the next save dialog.
    networkFiles_->saveAnswers.resize(networkFiles_->suggested.size());
    networkFiles_->saveAnswers.push_back(path);
    messages_->answers = {MessageAnswer::Save};
    Click(Find<QPushButton>(PageId::Perceptron, "Command2"));
    Settle();
    EXPECT_FALSE(IsOpen(PageId::Perceptron));
    EXPECT_TRUE(QFile::exists(path));
    // One question for each of the three clicks: Cancel, the cancelled save, and the save that
    // worked.
    EXPECT_EQ(Questions().size(), 3);
}

TEST_F(UnsavedWorkTest, ExitProgramOnTheTestPage_AsksAndCancelKeepsBothPages) {
    ASSERT_NO_FATAL_FAILURE(LoadAndTrain());
    Click(Find<QPushButton>(PageId::Perceptron, "TestRecall"));
    Settle();
    messages_->answers = {MessageAnswer::Cancel};
    // Exiting from the test page must ask the same question as from the setup page.
    Click(Find<QPushButton>(PageId::TestPerceptron, "Command2"));
    Settle();
    EXPECT_TRUE(IsOpen(PageId::TestPerceptron));
    EXPECT_TRUE(IsOpen(PageId::Perceptron));
    messages_->answers = {MessageAnswer::DontSave};
    Click(Find<QPushButton>(PageId::TestPerceptron, "Command2"));
    Settle();
    EXPECT_FALSE(IsOpen(PageId::TestPerceptron));
    EXPECT_FALSE(IsOpen(PageId::Perceptron));
    EXPECT_EQ(Questions().size(), 2); // the last page's close asks no more after Don't Save
}

TEST_F(UnsavedWorkTest, CloseBoxOfTheLastPageAsks_DontSaveCloses) {
    ASSERT_NO_FATAL_FAILURE(LoadAndTrain());
    messages_->answers = {MessageAnswer::Cancel};
    // A close box must ask just as the exit button does; Cancel keeps the page open.
    App().Find(PageId::Perceptron)->close();
    Settle();
    EXPECT_TRUE(IsOpen(PageId::Perceptron));
    messages_->answers = {MessageAnswer::DontSave};
    App().Find(PageId::Perceptron)->close();
    Settle();
    EXPECT_FALSE(IsOpen(PageId::Perceptron));
    // One question for the Cancel attempt and one for Don't Save.
    EXPECT_EQ(Questions().size(), 2);
}

TEST_F(UnsavedWorkTest, SavedNetwork_NoQuestionOnNewProblemAndADoubleClickOpensIt) {
    ASSERT_NO_FATAL_FAILURE(LoadAndTrain());
    const std::int32_t epochs = State().EpochCount;
    // Captured now so the reopened file can be checked against it after the state is overwritten.
    const double weight = State().Weights(2, 1).Weight;
    Click(Find<QPushButton>(PageId::Perceptron, "TestRecall"));
    Settle();
    // Saved in the current directory, where the load page's File1 list is expected to show it as
    // and.tvn.
    networkFiles_->saveAnswers = {QDir::current().filePath(QStringLiteral("and.tvn"))};
    DoubleClickEntry(Find<QListWidget>(PageId::TestPerceptron, "TestList"),
                     QStringLiteral("Save The Trained Network"));
    DoubleClickEntry(Find<QListWidget>(PageId::TestPerceptron, "ContinueList"),
                     QStringLiteral("Train A New Network On A New Problem"));
    Settle();
    // The network was just saved, so leaving it asks nothing.
    EXPECT_TRUE(Questions().isEmpty());
    ASSERT_TRUE(IsOpen(PageId::LoadFile));
    // Reopening must take the weight from the file, so anything left in memory has to be replaced.
    State().Weights(2, 1).Weight = 99.0; // whatever the state holds meanwhile

    DoubleClickEntry(Find<QListWidget>(PageId::LoadFile, "File1"), QStringLiteral("and.tvn"));
    Settle();
    ASSERT_TRUE(IsOpen(PageId::Perceptron));
    EXPECT_FALSE(IsOpen(PageId::LoadFile));
    EXPECT_EQ(State().EpochCount, epochs);
    EXPECT_EQ(State().Weights(2, 1).Weight, weight);
    // The label names the training file recorded in the network, not the .tvn file that was
    // opened.
    EXPECT_EQ(Find<QLabel>(PageId::Perceptron, "FileLabel")->text(),
              QStringLiteral("Training: and.net"));
    Click(Find<QPushButton>(PageId::Perceptron, "TestRecall"));
    Settle();
    EXPECT_TRUE(IsOpen(PageId::TestPerceptron));
    EXPECT_EQ(MessageTexts().size(), 1); // only whether the settings go to the new problem
}

TEST_F(UnsavedWorkTest, SaveThatFails_NamesThePathAndTheReasonAndKeepsAskingLater) {
    ASSERT_NO_FATAL_FAILURE(LoadAndTrain());
    Click(Find<QPushButton>(PageId::Perceptron, "TestRecall"));
    Settle();
    // The subdirectory does not exist, so the save has to fail.
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("missing/and.tvn"));
    networkFiles_->saveAnswers = {path};
    DoubleClickEntry(Find<QListWidget>(PageId::TestPerceptron, "TestList"),
                     QStringLiteral("Save The Trained Network"));
    ASSERT_EQ(MessageTexts().size(), 1);
    // The message names the path with the platform's separators and then gives a reason after the
    // colon.
    EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("The network could not be saved to ") +
                                             QDir::toNativeSeparators(path) + QStringLiteral(": ")))
        << MessageTexts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
    // A failed save leaves the work counted as unsaved, so leaving later still asks.
    EXPECT_TRUE(App().TrainedSinceSaved);
}

TEST_F(UnsavedWorkTest, RefusedNetworkFile_NamesFileAndLineAndKeepsTheLoadPage) {
    App().Open(PageId::LoadFile);
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("broken.tvn"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("talverwick-network-file 1 program 1\nshape 2 1 x\n");
    file.close();
    networkFiles_->openAnswers = {path};
    Click(Find<QPushButton>(PageId::LoadFile, "OpenNetwork"));
    Settle();
    EXPECT_TRUE(IsOpen(PageId::LoadFile));
    EXPECT_FALSE(IsOpen(PageId::Perceptron));
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(MessageTexts()[0], QStringLiteral("broken.tvn, line 2: \"x\" (the number of "
                                                "patterns) is not a whole number."));
    // A refused file leaves the state empty, with no inputs taken from it.
    EXPECT_EQ(State().NumInputs, 0);
}

} // namespace
} // namespace talverwick::testing
