#include "plot_sse_data.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "analysis_services.h"
#include "chart_print_document.h"
#include "form_frame.h"
#include "number_forms.h"
#include "page_parts.h"
#include "print_flow.h"
#include "twips.h"

namespace talverwick {
namespace {

const QColor kBarFill(200, 200, 200);
const QColor kBarEdge(0, 0, 0);
// Most epoch labels under the bars; more bars show every n-th bar's label.
constexpr qsizetype kMostEpochLabels = 20;

// One bar per history row: the SSE is its height, the epoch in form G its label.
QBarSeries* SseBars(const NetworkState& state, QStringList& labels, qreal& highest) {
    const std::int32_t rows = std::clamp(state.SseRecordCount, 0, kMaxHistoryRows);
    QList<qreal> heights;
    heights.reserve(rows);
    labels.reserve(rows);
    for (std::int32_t k = 1; k <= rows; ++k) {
        const auto& row = state.SseHistory[static_cast<std::size_t>(k)];
        labels << GForm(row[1]);
        heights << row[2];
        if (std::isfinite(row[2])) {
            highest = std::max(highest, qreal(row[2]));
        }
    }
    auto* bars = new QBarSet(QStringLiteral("Network SSE"));
    bars->setPen(QPen(kBarEdge, 0));
    bars->setBrush(kBarFill);
    bars->append(heights);
    auto* series = new QBarSeries;
    series->append(bars);
    series->setBarWidth(0.8);
    return series;
}

// The bars' own axis: every bar's epoch as its category. Qt cannot lay out the labels of
// hundreds of categories (each narrower than a pixel), so this axis stays hidden and
// EpochLabels shows them.
QBarCategoryAxis* EpochCategories(const QStringList& labels) {
    auto* axis = new QBarCategoryAxis;
    axis->append(labels);
    axis->setTitleText(QStringLiteral("Sweeps Of Training"));
    axis->setGridLineVisible(false);
    axis->setVisible(false);
    return axis;
}

// The epochs under the bars: every bar's when there is room, otherwise every n-th bar's, as a
// desktop chart thins its labels. Upright labels keep their whole text.
QCategoryAxis* EpochLabels(const QStringList& labels) {
    auto* axis = new QCategoryAxis;
    const qsizetype bars = labels.size();
    const qsizetype step = std::max<qsizetype>(1, (bars + kMostEpochLabels - 1) / kMostEpochLabels);
    for (qsizetype k = 0; k < bars; k += step) {
        axis->append(labels[k], qreal(k));
    }
    axis->setRange(-0.5, std::max<qsizetype>(bars, 1) - 0.5);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsAngle(-90);
    axis->setLabelsFont(ArialFont(8));
    axis->setTitleText(QStringLiteral("Sweeps Of Training"));
    axis->setTitleFont(ArialFont(10, true));
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    return axis;
}

// From 0 up past the largest SSE, in round steps; the title stands vertically beside it.
QValueAxis* SseAxis(qreal highest) {
    auto* axis = new QValueAxis;
    axis->setTitleText(QStringLiteral("Network SSE"));
    axis->setTitleFont(ArialFont(10, true));
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setRange(0, highest > 0 ? highest : 1);
    axis->applyNiceNumbers();
    return axis;
}

QChart* SseChart(const NetworkState& state) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setPlotAreaBackgroundVisible(false);
    chart->setTitleFont(ArialFont(14));
    chart->setTitle(QStringLiteral("Total Sum Of Squared Error As A Function Of Training Sweeps"));
    QStringList labels;
    qreal highest = 0;
    QBarSeries* series = SseBars(state, labels, highest);
    chart->addSeries(series);
    for (QAbstractAxis* epochs :
         std::initializer_list<QAbstractAxis*>{EpochCategories(labels), EpochLabels(labels)}) {
        chart->addAxis(epochs, Qt::AlignBottom);
        series->attachAxis(epochs);
    }
    QValueAxis* sse = SseAxis(highest);
    chart->addAxis(sse, Qt::AlignLeft);
    series->attachAxis(sse);
    return chart;
}

} // namespace

PlotSSEdata::PlotSSEdata(TrainerApp& app, AnalysisServices& services)
    : TrainerPage(app), services_(services) {
    setWindowTitle(QStringLiteral("Graph of SSE as a function of sweeps of training"));
    createExplanation();
    createGraph();
    createButtons();
    frame_ = new FormFrame(this, kPlotSSEdataFrame);
    resize(frame_->DesignClientSize());
    frame_->ApplyLoadRule();
    PrintThisGraph->setFocus();
}

QChart* PlotSSEdata::Chart() const {
    return SSEgraph->chart();
}

void PlotSSEdata::createExplanation() {
    Label1 = MakeLabel(
        this, "Label1",
        QStringLiteral("To work with this graph electronically, return to the previous page and "
                       "create an Excel spreadsheet.  The data used to create this graph is saved "
                       "on one of the worksheets in the spreadsheet that is created, and can be "
                       "used to create a chart that could be imported into other software "
                       "packages, such as a word processor."),
        960, 240, 8655, 735);
    Label1->setFont(ArialFont(8.25));
}

void PlotSSEdata::createGraph() {
    SSEgraph = new QChartView(SseChart(App().State()), this);
    SSEgraph->setObjectName(QStringLiteral("SSEgraph"));
    SSEgraph->setAccessibleName(
        QStringLiteral("Bar chart: total sum of squared error as a function of training sweeps"));
    SSEgraph->setRenderHint(QPainter::Antialiasing, false);
    SSEgraph->setFrameShape(QFrame::NoFrame);
    SSEgraph->setBackgroundBrush(Qt::white);
    PlaceInTwips(SSEgraph, 960, 1080, 8535, 6135);
}

void PlotSSEdata::createButtons() {
    PrintThisGraph = MakeButton(this, "PrintThisGraph", QStringLiteral("&Print The Graph"), 1440,
                                7560, 2292, 732);
    CloseThisForm =
        MakeButton(this, "CloseThisForm", QStringLiteral("E&xit This Page"), 6960, 7560, 2292, 732);
    for (QPushButton* button : {PrintThisGraph, CloseThisForm}) {
        button->setFont(ArialFont(12, true));
    }
    connect(PrintThisGraph, &QPushButton::clicked, this, &PlotSSEdata::printGraph);
    connect(CloseThisForm, &QPushButton::clicked, this, [this] { App().Close(kId); });
    QWidget::setTabOrder(PrintThisGraph, CloseThisForm);
}

// The chart's picture goes to the clipboard, and the chart itself is drawn on the printer.
void PlotSSEdata::printGraph() {
    services_.clipboard->SetImage(SSEgraph->grab().toImage());
    const ChartPrintDocument document(QStringLiteral("SSE Graph"), *SSEgraph);
    PrintOrSavePdf(App(), this, services_, document, QStringLiteral("sse-graph.pdf"));
}

} // namespace talverwick
