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
    // Design size of the page and design places of its frame controls, in twips.
    // The first list grows by 380 twips per entry beyond three, and the page with it.
    static constexpr int kExamineEntries = 4;
    static constexpr int kGrowth = (kExamineEntries - 3) * 380;
    static constexpr FrameDesign kFrame{11115,
                                        9750 + kGrowth,
                                        {-15, 9015 + kGrowth, 10680, 330},
                                        {10665, 0, 330, 9030 + kGrowth},
                                        {10605, 8970 + kGrowth, 405, 390}};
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
    void saveTrainedNetwork();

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
