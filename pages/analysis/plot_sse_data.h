// PlotSSEdata: the error curve of the training run as a bar chart, one bar per row of the
// SSE history labelled with its epoch, or, for more rows than the plot has pixel columns, one
// bar per column standing for the largest SSE of its rows. The chart shows the history as it
// stood when the page opened, grows with the window, and can be printed or saved as a picture
// (PNG, SVG, PDF) and its data as CSV.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "trainer_app.h"

class QBarSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace talverwick {

// The history's SSE values taken when the page opens, shared out over a number of bars.
class SseColumns {
public:
    explicit SseColumns(const NetworkState& state);

    qsizetype Rows() const { return static_cast<qsizetype>(sse_.size()); }
    // The largest finite SSE, 0 when there is none.
    double Highest() const { return highest_; }
    // True when the history dropped rows past its largest size.
    bool Cut() const { return cut_; }
    // Bars for a plot `pixelColumns` wide: one per row while every row has a column.
    qsizetype Bars(qsizetype pixelColumns) const;
    // Bar b stands for rows b * Rows / bars up to (b + 1) * Rows / bars (0-based, end
    // excluded); its height is the largest SSE among them.
    QList<qreal> Heights(qsizetype bars) const;
    // The rows (0-based) whose epochs label the axis, and those labels in form G.
    const std::vector<qsizetype>& LabelRows() const { return labelRows_; }
    const QStringList& Labels() const { return labels_; }
    // Where row `row` (0-based) stands on the bars' axis, bar b standing at b.
    qreal Position(qsizetype row, qsizetype bars) const;

private:
    std::vector<double> sse_;
    double highest_ = 0.0;
    bool cut_ = false;
    std::vector<qsizetype> labelRows_;
    QStringList labels_;
};

class PlotSSEdata final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::PlotSSEdata;
    // Design size of the page and design places of its frame controls, in twips.
    static constexpr FrameDesign kFrame{
        10740, 9600, {0, 8865, 10305, 330}, {10290, 0, 330, 8865}, {10245, 8805, 390, 405}};
    explicit PlotSSEdata(TrainerApp& app);

    QChart* Chart() const;

    // The chart as shown with a caption line under it (training file and date), as the bytes
    // of a file of the kind `path`'s extension names (png, svg, pdf); nothing for another.
    std::optional<QByteArray> GraphFile(const QString& path) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateExplanation();
    void CreateGraph();
    void CreateButtons();
    void ShowBars(qsizetype pixelColumns);
    void PrintGraph();
    void SaveGraph();
    void SaveData();
    // Writes `bytes` to `path` atomically; says why when it cannot.
    bool WriteFile(const QString& path, const QByteArray& bytes);
    QString CaptionLine() const;
    void FollowWindowSize();

    SseColumns columns_;
    std::vector<SseRecord> history_; // the rows the chart shows
    QSize grown_;                    // how far the chart has grown past its design size
    QRect designGraph_;
    std::vector<std::pair<QPushButton*, QRect>> designButtons_;
    QBarSeries* series_ = nullptr;
    QCategoryAxis* epochs_ = nullptr;
    qsizetype bars_ = 0;

    QLabel* Label1 = nullptr;
    QChartView* SSEgraph = nullptr;
    QPushButton* PrintThisGraph = nullptr;
    QPushButton* CloseThisForm = nullptr;
    QPushButton* SaveTheGraph = nullptr;
    QPushButton* SaveTheData = nullptr;
};

} // namespace talverwick
