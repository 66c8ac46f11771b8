// TestPerceptron: the hub after training. One list opens the pages that examine the trained
// network (probe, results report, SSE graph) or writes the results workbook; the other goes on
// (start over, continue with the present weights, train on a new problem, test on a new problem).
// Every action is started by a double click on a list entry, or Enter or Space on the current
// entry.
#pragma once

#include <memory>

#include "trainer_app.h"

class QLabel;
class QThread;
class QTimer;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace talverwick {

class TestPerceptron final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::TestPerceptron;
    // Entries of the first list; each takes kEntryHeight twips, and the list grows with them.
    static constexpr int kExamineEntries = 6;
    static constexpr int kEntryHeight = 380;
    // Design size of the page and design places of its frame controls, in twips.
    // The controls beneath the first list move down as much as it grows beyond three entries;
    // the page grows by what the room above the notice line (480 twips) cannot take, so it
    // stays on a 1366 x 768 screen.
    static constexpr int kListGrowth = (kExamineEntries - 3) * kEntryHeight;
    static constexpr int kGrowth = kListGrowth > 480 ? kListGrowth - 480 : 0;
    static constexpr FrameDesign kFrame{11115,
                                        9750 + kGrowth,
                                        {-15, 9015 + kGrowth, 10680, 330},
                                        {10665, 0, 330, 9030 + kGrowth},
                                        {10605, 8970 + kGrowth, 405, 390}};
    explicit TestPerceptron(TrainerApp& app);
    ~TestPerceptron() override;

    // True while a workbook is being written.
    bool WritingWorkbook() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateExamineList();
    void CreateContinueList();
    void CreateExitAndFeedback();
    void SetTabOrder();
    QListWidget* CreateList(const char* name, const QStringList& entries, int top, int height);

    void TestListChosen();
    void ContinueListChosen();
    bool WarnIfNothingSelected(const QListWidget* list);
    void ResetWeightsAndTrainAgain();
    void KeepWeightsAndContinue();
    void TrainNewNetworkOnNewProblem();
    void TestOnNewProblem();
    void ExitClicked();
    void SaveNetworkChosen();

    // The results workbook: asks where, then writes a snapshot of the network in a worker
    // thread while ExcelProgressBar shows how far it got and CancelWorkbook can stop it.
    void CreateWorkbook();
    void ShowWorkbookProgress();
    void WorkbookFinished();
    void CancelWorkbookWrite();

    struct WorkbookJob;
    std::shared_ptr<WorkbookJob> workbookJob_;
    QThread* workbookThread_ = nullptr;
    QTimer* workbookTimer_ = nullptr;

    QLabel* Label5 = nullptr;
    QListWidget* TestList = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* ContinueList = nullptr;
    QPushButton* Command2 = nullptr;
    QProgressBar* ExcelProgressBar = nullptr;
    QPushButton* CancelWorkbook = nullptr;
    QLabel* FeedBackLabel = nullptr;
};

} // namespace talverwick
