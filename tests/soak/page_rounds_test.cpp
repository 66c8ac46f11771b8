// The soak test: every page of the trainer opened, used and closed round after round, with
// training in between. Live widgets must not grow from one round to the next; under the
// sanitizer build the same rounds prove that nothing leaks.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <string_view>

#include "soak_support.h"

namespace talverwick::testing {
namespace {

// About 3 s in a Release build, 10 s under AddressSanitizer.
constexpr int kRounds = 50;

// The hub's list entries, by row.
enum TestEntry { kProbe = 0, kSaveSummary = 1, kPlotSse = 2 };
enum ContinueEntry { kResetWeights = 0, kKeepWeights = 1, kNewProblem = 2, kTestNewProblem = 3 };

// What is alive between rounds.
struct LiveCounts {
    qsizetype widgets = 0;
    qsizetype topLevelWidgets = 0;
    qsizetype applicationChildren = 0;
    bool operator==(const LiveCounts&) const = default;
};

void PrintTo(const LiveCounts& counts, std::ostream* out) {
    *out << counts.widgets << " widgets, " << counts.topLevelWidgets << " top-level, "
         << counts.applicationChildren << " children of the application";
}

class PageRoundsTest : public WholeTrainerTest {
protected:
    PageRoundsTest() : WholeTrainerTest({"and.net", "or.net"}) {}

    LiveCounts Count() {
        Settle();
        return {QApplication::allWidgets().size(), QApplication::topLevelWidgets().size(),
                qApp->findChildren<QObject*>().size()};
    }

    // One round, from the load page back to the load page.
    void OneRound(int round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
        ASSERT_NO_FATAL_FAILURE(VisitRangePages());
        ASSERT_NO_FATAL_FAILURE(TrainAndOpenHub("StartTraining"));
        ASSERT_NO_FATAL_FAILURE(ProbeAndPrint());
        ASSERT_NO_FATAL_FAILURE(SaveReport(round > 0));
        ASSERT_NO_FATAL_FAILURE(PlotAndPrint());
        ASSERT_NO_FATAL_FAILURE(GeneralizeTo("or.net"));
        ASSERT_NO_FATAL_FAILURE(ChooseContinueEntry(kKeepWeights));
        ASSERT_NO_FATAL_FAILURE(TrainAndOpenHub("Continue"));
        ASSERT_NO_FATAL_FAILURE(ChooseContinueEntry(kResetWeights));
        ASSERT_NO_FATAL_FAILURE(TrainAndOpenHub("StartTraining"));
        messages_->answers = {MessageAnswer::DontSave}; // the unsaved network is let go
        ASSERT_NO_FATAL_FAILURE(ChooseContinueEntry(kNewProblem));
        ASSERT_EQ(messages_->shown.size(), 2U);
        EXPECT_EQ(messages_->shown[0].text, QStringLiteral("Save the trained network first?"));
        EXPECT_EQ(messages_->shown[1].defaultButton, MessageAnswer::No); // keep the settings?
        messages_->shown.clear();
        ASSERT_TRUE(IsOpen(PageId::LoadFile));
        ASSERT_EQ(App().OpenPages().size(), 1U);
        ForgetWhatTheDoublesKept();
    }

    // The weight page left with its own settings, the threshold page with the defaults.
    void VisitRangePages() {
        const struct {
            const char* option;
            PageId page;
            const char* button;
        } visits[] = {{"OptionNoDefaultWts", PageId::WeightStart, "UseButton"},
                      {"OptionNoDefaultBias", PageId::BiasStart, "ExitButton"}};
        for (const auto& visit : visits) {
            Click(Find<QRadioButton>(PageId::Perceptron, visit.option));
            ASSERT_TRUE(IsOpen(visit.page)) << visit.option;
            Click(Find<QPushButton>(visit.page, visit.button));
            Settle();
            ASSERT_FALSE(IsOpen(visit.page)) << visit.button;
            ASSERT_EQ(App().ActivePage(), App().Find(PageId::Perceptron));
        }
    }

    // A new run counts its epochs from 0, a continued one from where it stands.
    void TrainAndOpenHub(const char* runButton) {
        const std::int32_t before =
            runButton == std::string_view("Continue") ? State().EpochCount : 0;
        Click(Find<QPushButton>(PageId::Perceptron, runButton));
        ASSERT_FALSE(App().RunInProgress());
        ASSERT_GT(State().EpochCount, before) << runButton;
        Click(Find<QPushButton>(PageId::Perceptron, "TestRecall"));
        ASSERT_TRUE(IsOpen(PageId::TestPerceptron));
    }

    void ChooseTestEntry(TestEntry row, PageId opens) {
        auto* list = Find<QListWidget>(PageId::TestPerceptron, "TestList");
        ASSERT_NE(list, nullptr);
        DoubleClickEntry(list, list->item(row)->text());
        ASSERT_TRUE(IsOpen(opens));
    }

    void ChooseContinueEntry(ContinueEntry row) {
        auto* list = Find<QListWidget>(PageId::TestPerceptron, "ContinueList");
        ASSERT_NE(list, nullptr);
        DoubleClickEntry(list, list->item(row)->text());
        Settle();
    }

    void ClosePage(PageId id, const char* closeButton) {
        Click(Find<QPushButton>(id, closeButton));
        Settle();
        ASSERT_FALSE(IsOpen(id)) << closeButton;
    }

    void ProbeAndPrint() {
        ASSERT_NO_FATAL_FAILURE(ChooseTestEntry(kProbe, PageId::ProbeNetwork));
        Click(Find<QPushButton>(PageId::ProbeNetwork, "PatternOK"));
        Click(Find<QPushButton>(PageId::ProbeNetwork, "PrintResults"));
        ASSERT_EQ(printer_->printed.size(), 1U);
        EXPECT_TRUE(printer_->printed[0].text.contains(QStringLiteral("Pattern: 1")));
        ClosePage(PageId::ProbeNetwork, "Command2");
    }

    // Names the file "soak" and saves the report over the one of the round before.
    void SaveReport(bool overwrite) {
        ASSERT_NO_FATAL_FAILURE(ChooseTestEntry(kSaveSummary, PageId::SaveResults));
        inputs_->answers.resize(inputs_->asked.size());
        inputs_->answers.push_back(QStringLiteral("soak"));
        Click(Find<QPushButton>(PageId::SaveResults, "FileButton"));
        messages_->answers = {MessageAnswer::Yes};
        Click(Find<QPushButton>(PageId::SaveResults, "SaveFile"));
        EXPECT_EQ(messages_->shown.size(), overwrite ? 1U : 0U);
        EXPECT_EQ(Find<QLabel>(PageId::SaveResults, "FileNameLabel")->text(),
                  QStringLiteral("soak.txt has been saved!"));
        EXPECT_GT(QFile(dir_.filePath(QStringLiteral("soak.txt"))).size(), 0);
        messages_->shown.clear();
        messages_->answers.clear();
        ClosePage(PageId::SaveResults, "Command2");
    }

    void PlotAndPrint() {
        ASSERT_NO_FATAL_FAILURE(ChooseTestEntry(kPlotSse, PageId::PlotSSEdata));
        Click(Find<QPushButton>(PageId::PlotSSEdata, "PrintThisGraph"));
        ASSERT_EQ(printer_->printed.size(), 2U);
        ASSERT_EQ(clipboard_->images.size(), 1U);
        ClosePage(PageId::PlotSSEdata, "CloseThisForm");
    }

    void GeneralizeTo(const char* file) {
        ASSERT_NO_FATAL_FAILURE(ChooseContinueEntry(kTestNewProblem));
        ASSERT_TRUE(IsOpen(PageId::Generalize));
        DoubleClickEntry(Find<QListWidget>(PageId::Generalize, "File2"), QString::fromLatin1(file));
        Click(Find<QPushButton>(PageId::Generalize, "ReadNewFile"));
        Settle();
        ASSERT_FALSE(IsOpen(PageId::Generalize));
        ASSERT_EQ(State().TrainingFileName, file);
    }

    // The doubles keep every picture and print job; a round starts without them.
    void ForgetWhatTheDoublesKept() {
        printer_->printed.clear();
        clipboard_->images.clear();
        EXPECT_TRUE(messages_->shown.empty());
    }
};

TEST_F(PageRoundsTest, OpenUseAndCloseEveryPageManyTimes_LiveWidgetsDoNotGrow) {
    App().Open(PageId::LoadFile);
    ASSERT_NO_FATAL_FAILURE(OneRound(0));
    const LiveCounts afterFirstRound = Count();
    for (int round = 1; round < kRounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(OneRound(round));
    }
    EXPECT_EQ(Count(), afterFirstRound);
    App().Close(PageId::LoadFile);
    Settle();
    EXPECT_TRUE(App().OpenPages().empty());
}

} // namespace
} // namespace talverwick::testing
