// The SSE graph page: one bar per history row, or per pixel column for longer histories,
// labelled with epochs; the line a cut history adds; the chart's settings; and printing the
// chart on one page with its picture on the clipboard.
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLocale>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "analysis_test_support.h"
#include "fixed_network.h"
#include "plot_sse_data.h"

namespace talverwick::testing {
namespace {

class PlotSSEdataTest : public AnalysisPageTest {
protected:
    PlotSSEdataTest() { FillFixedNetwork(State()); }

    // `rows` rows: epoch (k - 1) * 10 and SSE 1 / k in row k, with `spikes` (row, SSE) put in.
    void SetHistory(int rows, std::initializer_list<std::pair<int, double>> spikes = {}) {
        State().StartSseHistory(1.0);
        for (int k = 2; k <= rows; ++k) {
            State().AppendSseRow((k - 1) * 10.0, 1.0 / k);
        }
        for (const auto& [row, sse] : spikes) {
            State().SseHistory[static_cast<std::size_t>(row)].Sse = sse;
        }
    }
    // Opens the page and lets the chart lay itself out.
    QChart* Open() {
        auto* page = static_cast<PlotSSEdata*>(App().Open(PageId::PlotSSEdata));
        Settle();
        return page->Chart();
    }
    static QBarSet* Bars(QChart* chart) {
        return static_cast<QBarSeries*>(chart->series().at(0))->barSets().at(0);
    }
    static QList<qreal> Heights(QChart* chart) {
        QList<qreal> heights;
        for (int k = 0; k < Bars(chart)->count(); ++k) {
            heights << Bars(chart)->at(k);
        }
        return heights;
    }
    // Whole pixel columns of the plot.
    static int PlotColumns(QChart* chart) { return int(std::floor(chart->plotArea().width())); }
    // The labels shown under the bars.
    static QCategoryAxis* EpochLabels(QChart* chart) {
        for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
            if (auto* found = qobject_cast<QCategoryAxis*>(axis)) {
                return found;
            }
        }
        ADD_FAILURE() << "axis missing";
        return nullptr;
    }
};

TEST_F(PlotSSEdataTest, OneRow_GivesOneBarLabelledZero) {
    SetHistory(1);
    QChart* chart = Open();
    ASSERT_EQ(Bars(chart)->count(), 1);
    EXPECT_EQ(Bars(chart)->at(0), 1.0);
    EXPECT_EQ(EpochLabels(chart)->categoriesLabels(), QStringList{QStringLiteral("0")});
}

TEST_F(PlotSSEdataTest, FewerRowsThanPixelColumns_GiveOneBarPerRow) {
    SetHistory(40);
    QChart* chart = Open();
    ASSERT_GT(PlotColumns(chart), 40);
    ASSERT_EQ(Bars(chart)->count(), 40);
    EXPECT_EQ(Bars(chart)->at(39), 1.0 / 40);
    EXPECT_EQ(EpochLabels(chart)->categoriesLabels().size(), 20); // every second row's epoch
    EXPECT_EQ(EpochLabels(chart)->endValue(QStringLiteral("20")), 2.0);
}

// More rows than the plot is wide: one bar per pixel column, each standing for the largest SSE
// of its rows, so a spike anywhere in the history shows.
TEST_F(PlotSSEdataTest, MoreRowsThanPixelColumns_GiveOneBarPerColumnWithItsLargestSse) {
    const struct {
        const char* why;
        int rows;
        int spikeRow;
    } cases[] = {{"2000 rows", 2000, 1234}, {"a full history", kMaxHistoryRows, 777'777}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetHistory(c.rows, {{c.spikeRow, 0.75}});
        QChart* chart = Open();
        const int columns = PlotColumns(chart);
        ASSERT_GT(columns, 100);
        ASSERT_EQ(Bars(chart)->count(), columns);
        const QList<qreal> heights = Heights(chart);
        EXPECT_EQ(heights.at(0), 1.0); // row 1 is the largest of the first column's rows
        const qsizetype spikeColumn = qsizetype(c.spikeRow - 1) * columns / c.rows;
        EXPECT_EQ(heights.at(spikeColumn), 0.75);
        EXPECT_EQ(std::count(heights.begin(), heights.end(), 0.75), 1);
        const qsizetype lastFirstRow = qsizetype(columns - 1) * c.rows / columns + 1;
        EXPECT_EQ(heights.back(), 1.0 / double(lastFirstRow));
        // Twenty epochs under the bars, each where its row falls.
        const QStringList shown = EpochLabels(chart)->categoriesLabels();
        ASSERT_EQ(shown.size(), 20);
        const int step = c.rows / 20;
        EXPECT_EQ(shown.at(1), QString::number(step * 10));
        EXPECT_DOUBLE_EQ(EpochLabels(chart)->endValue(shown.at(1)),
                         (step + 0.5) * columns / c.rows - 0.5);
        App().Close(PageId::PlotSSEdata);
        Settle();
    }
}

TEST_F(PlotSSEdataTest, CutHistory_SaysSoUnderTheTitle) {
    SetHistory(kMaxHistoryRows);
    EXPECT_FALSE(State().AppendSseRow(1e8, 0.5));
    QChart* chart = Open();
    EXPECT_TRUE(chart->title().startsWith(
        QStringLiteral("Total Sum Of Squared Error As A Function Of Training Sweeps<br>")));
    const QString note = QStringLiteral("Only the first %1 rows of the SSE history were kept; "
                                        "later epochs were not recorded.")
                             .arg(QLocale().toString(kMaxHistoryRows));
    EXPECT_TRUE(chart->title().contains(note)) << chart->title().toStdString();
}

TEST_F(PlotSSEdataTest, Chart_HasTheGraphSettings) {
    QChart* chart = Open(); // the fixed network's three rows: epochs 0, 100, 1500
    EXPECT_EQ(EpochLabels(chart)->categoriesLabels(),
              (QStringList{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("1500")}));
    EXPECT_EQ(Heights(chart), (QList<qreal>{3.5, 0.427, 0.000123}));
    EXPECT_EQ(chart->title(),
              QStringLiteral("Total Sum Of Squared Error As A Function Of Training Sweeps"));
    EXPECT_EQ(chart->titleFont().pointSizeF(), 14);
    EXPECT_EQ(chart->titleFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(chart->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(Bars(chart)->brush().color(), QColor(200, 200, 200));
    EXPECT_EQ(Bars(chart)->pen().color(), QColor(0, 0, 0));
    EXPECT_EQ(EpochLabels(chart)->titleText(), QStringLiteral("Sweeps Of Training"));
    EXPECT_TRUE(EpochLabels(chart)->isVisible());
    auto* sse = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
    EXPECT_EQ(sse->titleText(), QStringLiteral("Network SSE"));
    EXPECT_EQ(sse->min(), 0);
    for (QAbstractAxis* axis : chart->axes()) {
        EXPECT_FALSE(axis->isGridLineVisible());
    }
}

TEST_F(PlotSSEdataTest, Print_CopiesPictureAndPrintsOnePage) {
    Open();
    ControlOf<QPushButton>(PageId::PlotSSEdata, QStringLiteral("PrintThisGraph"))->click();
    ASSERT_EQ(clipboard_->images.size(), 1u);
    EXPECT_FALSE(clipboard_->images[0].isNull());
    ASSERT_EQ(printer_->printed.size(), 1u);
    EXPECT_EQ(printer_->printed[0].pages, 1);
    EXPECT_EQ(printer_->printed[0].title, QStringLiteral("SSE Graph"));
}

TEST_F(PlotSSEdataTest, ExitThisPage_ClosesPageOnly) {
    App().Open(PageId::Perceptron);
    Open();
    ControlOf<QPushButton>(PageId::PlotSSEdata, QStringLiteral("CloseThisForm"))->click();
    Settle();
    EXPECT_FALSE(IsOpen(PageId::PlotSSEdata));
    EXPECT_TRUE(IsOpen(PageId::Perceptron));
}

} // namespace
} // namespace talverwick::testing
