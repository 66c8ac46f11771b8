// The SSE graph page: one bar per history row labelled with its epoch, the chart's settings,
// and printing the chart on one page with its picture on the clipboard.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QPushButton>
#include <QValueAxis>

#include "analysis_test_support.h"
#include "fixed_network.h"
#include "plot_sse_data.h"

namespace talverwick::testing {
namespace {

class PlotSSEdataTest : public AnalysisPageTest {
protected:
    PlotSSEdataTest() { FillFixedNetwork(State()); }

    void SetHistory(int rows) {
        State().SseRecordCount = rows;
        for (int k = 1; k <= rows; ++k) {
            State().SseHistory[static_cast<std::size_t>(k)] = {0, (k - 1) * 10.0, 1.0 / k};
        }
    }
    QChart* Open() {
        auto* page = static_cast<PlotSSEdata*>(App().Open(PageId::PlotSSEdata));
        return page->Chart();
    }
    static QBarSet* Bars(QChart* chart) {
        return static_cast<QBarSeries*>(chart->series().at(0))->barSets().at(0);
    }
    // The bars' categories: every bar's epoch.
    static QBarCategoryAxis* EpochAxis(QChart* chart) { return FindAxis<QBarCategoryAxis>(chart); }
    // The labels shown under the bars.
    static QCategoryAxis* EpochLabels(QChart* chart) { return FindAxis<QCategoryAxis>(chart); }
    template <class Axis> static Axis* FindAxis(QChart* chart) {
        for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
            if (auto* found = qobject_cast<Axis*>(axis)) {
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
    EXPECT_EQ(EpochAxis(chart)->categories(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(EpochLabels(chart)->categoriesLabels(), QStringList{QStringLiteral("0")});
}

TEST_F(PlotSSEdataTest, FullHistory_GivesTwoThousandBars) {
    SetHistory(kMaxHistoryRows);
    QChart* chart = Open();
    EXPECT_EQ(Bars(chart)->count(), 2000);
    ASSERT_EQ(EpochAxis(chart)->count(), 2000);
    EXPECT_EQ(EpochAxis(chart)->at(1999), QStringLiteral("19990"));
    EXPECT_EQ(Bars(chart)->at(1999), 1.0 / 2000);
    // Every hundredth bar's epoch is shown, so the labels stay readable.
    const QStringList shown = EpochLabels(chart)->categoriesLabels();
    ASSERT_EQ(shown.size(), 20);
    EXPECT_EQ(shown.at(1), QStringLiteral("1000"));
    EXPECT_EQ(EpochLabels(chart)->startValue(shown.at(1)), 0);
    EXPECT_EQ(EpochLabels(chart)->endValue(shown.at(1)), 100);
}

TEST_F(PlotSSEdataTest, Chart_HasTheGraphSettings) {
    QChart* chart = Open(); // the fixed network's three rows: epochs 0, 100, 1500
    EXPECT_EQ(EpochAxis(chart)->categories(),
              (QStringList{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("1500")}));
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
