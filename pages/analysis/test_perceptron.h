// TestPerceptron: the hub after training. One list opens the pages that examine the trained
// network (probe, results report, SSE graph); the other goes on (start over, continue with
// the present weights, train on a new problem, test on a new problem). Every action is
// started by a double click on a list entry, or Enter or Space on the current entry.
#pragma once

#include "trainer_app.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace talverwick {

class TestPerceptron final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::TestPerceptron;
    // Entries of the first list; each takes kEntryHeight twips, and the list grows with them.
    static constexpr int kTestEntries = 4;
    static constexpr int kEntryHeight = 380;
    // How far the controls beneath the first list sit below their places for three entries.
    static constexpr int kListGrowth = (kTestEntries - 3) * kEntryHeight;
    // Design size of the page and design places of its frame controls, in twips.
    static constexpr FrameDesign kFrame{11115,
                                        9750 + kListGrowth,
                                        {-15, 9015 + kListGrowth, 10680, 330},
                                        {10665, 0, 330, 9030 + kListGrowth},
                                        {10605, 8970 + kListGrowth, 405, 390}};
    explicit TestPerceptron(TrainerApp& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createExamineList();
    void createContinueList();
    void createExitAndFeedback();
    void setTabOrder();
    QListWidget* createList(const char* name, const QStringList& entries, int top, int height);

    void testListChosen();
    void continueListChosen();
    bool warnIfNothingSelected(const QListWidget* list);
    void resetWeightsAndTrainAgain();
    void keepWeightsAndContinue();
    void trainNewNetworkOnNewProblem();
    void testOnNewProblem();
    void exitProgram();

    QLabel* Label5 = nullptr;
    QListWidget* TestList = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* ContinueList = nullptr;
    QPushButton* Command2 = nullptr;
    QProgressBar* ExcelProgressBar = nullptr;
    QLabel* FeedBackLabel = nullptr;
};

} // namespace talverwick
