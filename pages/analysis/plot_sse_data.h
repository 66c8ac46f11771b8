// PlotSSEdata: the error curve of the training run as a bar chart, one bar per row of the
// SSE history labelled with its epoch. The chart is built once, when the page opens, and
// can be printed.
#pragma once

#include "trainer_app.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace talverwick {

class FormFrame;
struct AnalysisServices;

class PlotSSEdata final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::PlotSSEdata;
    PlotSSEdata(TrainerApp& app, AnalysisServices& services);

    QChart* Chart() const;

private:
    void createExplanation();
    void createGraph();
    void createButtons();
    void printGraph();

    AnalysisServices& services_;

    QLabel* Label1 = nullptr;
    QChartView* SSEgraph = nullptr;
    QPushButton* PrintThisGraph = nullptr;
    QPushButton* CloseThisForm = nullptr;
    FormFrame* frame_ = nullptr;
};

} // namespace talverwick
