#include "plot_sse_data.h"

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

#include "chart_print_document.h"
#include "control_help.h"
#include "form_frame.h"
#include "number_forms.h"
#include "page_parts.h"
#include "print_flow.h"
#include "report_writer.h"
#include "twips.h"

namespace talverwick {
namespace {

const QColor kBarFill(200, 200, 200);
const QColor kBarEdge(0, 0, 0);
// Most epoch labels under the bars; more rows show every n-th row's label.
constexpr qsizetype kMostEpochLabels = 20;

const QString kTitle =
    QStringLiteral("Total Sum Of Squared Error As A Function Of Training Sweeps");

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

// The epochs under the bars, upright so each keeps its whole text.
QCategoryAxis* EpochAxis() {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsAngle(-90);
    axis->setLabelsFont(ArialFont(8));
    axis->setTitleText(QStringLiteral("Sweeps Of Training"));
    axis->setTitleFont(ArialFont(10, true));
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    return axis;
}

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"SSEgraph",
     QT_TRANSLATE_NOOP("ControlHelp", "The total sum of squared error after each printout of "
                                      "training. A falling line means the network is learning.")},
    {"PrintThisGraph",
     QT_TRANSLATE_NOOP("ControlHelp", "Prints the graph and copies it to the clipboard.")},
    {"CloseThisForm", QT_TRANSLATE_NOOP("ControlHelp", "Closes this page.")},
};

} // namespace

SseColumns::SseColumns(const NetworkState& state) {
    const std::int32_t rows = state.SseRowsInUse();
    sse_.reserve(static_cast<std::size_t>(rows));
    for (std::int32_t k = 1; k <= rows; ++k) {
        const SseRecord& row = state.SseHistory[static_cast<std::size_t>(k)];
        sse_.push_back(row.Sse);
        if (std::isfinite(row.Sse)) {
            highest_ = std::max(highest_, row.Sse);
        }
    }
    // Every row's epoch when there is room, otherwise every n-th row's, as a desktop chart
    // thins its labels. The labels never depend on the columns, so the axis keeps its size.
    const qsizetype count = rows;
    const qsizetype step =
        std::max<qsizetype>(1, (count + kMostEpochLabels - 1) / kMostEpochLabels);
    for (qsizetype k = 0; k < count; k += step) {
        labelRows_.push_back(k);
        labels_ << GForm(state.SseHistory[static_cast<std::size_t>(k) + 1].Epoch);
    }
    cut_ = state.SseHistoryCut;
}

qsizetype SseColumns::Bars(qsizetype pixelColumns) const {
    return std::clamp<qsizetype>(pixelColumns, 1, std::max<qsizetype>(Rows(), 1));
}

QList<qreal> SseColumns::Heights(qsizetype bars) const {
    QList<qreal> heights;
    const qsizetype rows = Rows();
    if (rows == 0) {
        return heights;
    }
    heights.reserve(bars);
    for (qsizetype b = 0; b < bars; ++b) {
        const qsizetype first = b * rows / bars;
        const qsizetype end = (b + 1) * rows / bars;
        double height = sse_[static_cast<std::size_t>(first)];
        for (qsizetype k = first + 1; k < end; ++k) {
            const double sse = sse_[static_cast<std::size_t>(k)];
            if (sse > height || (std::isnan(height) && !std::isnan(sse))) {
                height = sse;
            }
        }
        heights << height;
    }
    return heights;
}

qreal SseColumns::Position(qsizetype row, qsizetype bars) const {
    return (qreal(row) + 0.5) * qreal(bars) / qreal(std::max<qsizetype>(Rows(), 1)) - 0.5;
}

PlotSSEdata::PlotSSEdata(TrainerApp& app) : TrainerPage(app, kFrame), columns_(app.State()) {
    setWindowTitle(QStringLiteral("Graph of SSE as a function of sweeps of training"));
    CreateExplanation();
    CreateGraph();
    CreateButtons();
    Frame().ApplyLoadRule();
    PrintThisGraph->setFocus();
    ApplyHelp(this, kHelp);
}

QChart* PlotSSEdata::Chart() const {
    return SSEgraph->chart();
}

void PlotSSEdata::CreateExplanation() {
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

void PlotSSEdata::CreateGraph() {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setPlotAreaBackgroundVisible(false);
    chart->setTitleFont(ArialFont(14));
    // A history that was cut says so in one more line under the title (printed with it).
    chart->setTitle(columns_.Cut()
                        ? kTitle + QStringLiteral("<br><span style=\"font-size:9pt\">") +
                              HistoryCutNote().toHtmlEscaped() + QStringLiteral("</span>")
                        : kTitle);
    series_ = new QBarSeries;
    chart->addSeries(series_);
    epochs_ = EpochAxis();
    chart->addAxis(epochs_, Qt::AlignBottom);
    series_->attachAxis(epochs_);
    QValueAxis* sse = SseAxis(columns_.Highest());
    chart->addAxis(sse, Qt::AlignLeft);
    series_->attachAxis(sse);

    SSEgraph = new QChartView(chart, this);
    SSEgraph->setObjectName(QStringLiteral("SSEgraph"));
    SSEgraph->setAccessibleName(
        QStringLiteral("Bar chart: total sum of squared error as a function of training sweeps"));
    SSEgraph->setRenderHint(QPainter::Antialiasing, false);
    SSEgraph->setFrameShape(QFrame::NoFrame);
    SSEgraph->setBackgroundBrush(Qt::white);
    PlaceInTwips(SSEgraph, 960, 1080, 8535, 6135);
    // Until the chart is laid out, its plot area is at most as wide as the view.
    ShowBars(SSEgraph->width());
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF& area) {
        ShowBars(static_cast<qsizetype>(std::floor(area.width())));
    });
}

// At most one bar per pixel column of the plot area, each the largest SSE of its rows, so no
// bar is narrower than a pixel and a spike anywhere in the history stays visible.
void PlotSSEdata::ShowBars(qsizetype pixelColumns) {
    const qsizetype bars = columns_.Bars(pixelColumns);
    if (bars == bars_) {
        return;
    }
    bars_ = bars;
    series_->clear();
    auto* set = new QBarSet(QStringLiteral("Network SSE"));
    set->setPen(QPen(kBarEdge, 0));
    set->setBrush(kBarFill);
    set->append(columns_.Heights(bars));
    series_->append(set);
    // A bar that stands for several rows fills its column.
    series_->setBarWidth(bars < columns_.Rows() ? 1.0 : 0.8);
    for (const QString& label : epochs_->categoriesLabels()) {
        epochs_->remove(label);
    }
    for (std::size_t k = 0; k < columns_.LabelRows().size(); ++k) {
        epochs_->append(columns_.Labels().at(static_cast<qsizetype>(k)),
                        columns_.Position(columns_.LabelRows()[k], bars));
    }
    epochs_->setRange(-0.5, qreal(bars) - 0.5);
}

void PlotSSEdata::CreateButtons() {
    PrintThisGraph = MakeButton(this, "PrintThisGraph", QStringLiteral("&Print The Graph"), 1440,
                                7560, 2292, 732);
    CloseThisForm =
        MakeButton(this, "CloseThisForm", QStringLiteral("E&xit This Page"), 6960, 7560, 2292, 732);
    for (QPushButton* button : {PrintThisGraph, CloseThisForm}) {
        button->setFont(ArialFont(12, true));
    }
    connect(PrintThisGraph, &QPushButton::clicked, this, &PlotSSEdata::PrintGraph);
    connect(CloseThisForm, &QPushButton::clicked, this, [this] { App().Close(kId); });
    QWidget::setTabOrder(PrintThisGraph, CloseThisForm);
}

// The chart's picture goes to the clipboard, and the chart itself is drawn on the printer.
void PlotSSEdata::PrintGraph() {
    App().World().clipboard->SetImage(SSEgraph->grab().toImage());
    const ChartPrintDocument document(QStringLiteral("SSE Graph"), *SSEgraph);
    PrintOrSavePdf(App(), this, document, QStringLiteral("sse-graph.pdf"));
}

} // namespace talverwick
