/*
 * Draws the training run's SSE history as a bar chart and lets it be printed or saved. SseColumns
 * copies the history rows once, at construction, into plain values, along with the largest finite
 * SSE, the cut flag and a thinned set of epoch labels. It then answers how many bars a given plot
 * width holds and how tall each bar is. PlotSSEdata builds the chart around a bar series with an
 * epoch category axis and an SSE value axis. It rebuilds the bars whenever the plot area's width
 * changes, and grows the chart with the window. Printing copies the picture to the clipboard and
 * falls back to a PDF. Saving writes a captioned PNG, SVG or PDF, or a CSV of its own copy of the
 * rows.
 */
#include "plot_sse_data.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "chart_print_document.h"
#include "control_help.h"
#include "desktop_seams.h"
#include "form_frame.h"
#include "number_forms.h"
#include "page_parts.h"
#include "print_flow.h"
#include "report_clock.h"
#include "report_writer.h"
#include "save_folder.h"
#include "sse_history_csv.h"
#include "twips.h"

namespace talverwick {
namespace {

// Grey bars with a black cosmetic edge (pen width 0).
const QColor kBarFill(200, 200, 200);
const QColor kBarEdge(0, 0, 0);
// Most epoch labels under the bars; more rows show every n-th row's label.
constexpr qsizetype kMostEpochLabels = 20;

// The chart title, also used as the title of saved SVG and PDF files.
const QString kTitle =
    QStringLiteral("Total Sum Of Squared Error As A Function Of Training Sweeps");

// From 0 up past the largest SSE, in round steps; the title stands vertically beside it.
QValueAxis* SseAxis(qreal highest) {
    auto* axis = new QValueAxis;
    axis->setTitleText(QStringLiteral("Network SSE"));
    axis->setTitleFont(ArialFont(10, true));
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    // With no positive finite SSE (an empty history, all zeros, or only NaN or infinite values)
    // the axis spans 0 to 1, so the range is never empty.
    axis->setRange(0, highest > 0 ? highest : 1);
    // Rounds the range ends and tick spacing to round values, so the top can rise above the
    // largest SSE.
    axis->applyNiceNumbers();
    return axis;
}

// The epochs under the bars, upright so each keeps its whole text.
QCategoryAxis* EpochAxis() {
    auto* axis = new QCategoryAxis;
    // Each label is drawn at the exact value given to append, not between category bounds. This is
    // what lets Position place a label over a bar's centre.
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
    {"SaveTheGraph",
     QT_TRANSLATE_NOOP("ControlHelp", "Saves the chart as a PNG, SVG or PDF file. The file name's "
                                      "extension chooses the kind; a caption line names the "
                                      "training file and the date.")},
    {"SaveTheData",
     QT_TRANSLATE_NOOP("ControlHelp", "Saves the plotted history as a CSV file. Each line holds "
                                      "an epoch and its SSE, with a period as decimal point.")},
};

} // namespace

SseColumns::SseColumns(const NetworkState& state) {
    // The history is 1-based: rows 1 to SseRowsInUse() are copied, so sse_[k] holds row k + 1.
    const std::int32_t rows = state.SseRowsInUse();
    sse_.reserve(static_cast<std::size_t>(rows));
    for (std::int32_t k = 1; k <= rows; ++k) {
        const SseRecord& row = state.SseHistory[static_cast<std::size_t>(k)];
        sse_.push_back(row.Sse);
        // NaN and infinite values are kept as bars but left out of highest_, so they cannot
        // stretch the SSE axis.
        if (std::isfinite(row.Sse)) {
            highest_ = std::max(highest_, row.Sse);
        }
    }
    // Every row's epoch when there is room, otherwise every n-th row's, as a desktop chart
    // thins its labels. The labels never depend on the columns, so the axis keeps its size.
    const qsizetype count = rows;
    // The step is the ceiling of count / 20. For example, 45 rows give step 3 and labels for rows
    // 0, 3, ..., 42 (15 labels), 20 rows give step 1, and 0 rows give no labels.
    const qsizetype step =
        std::max<qsizetype>(1, (count + kMostEpochLabels - 1) / kMostEpochLabels);
    for (qsizetype k = 0; k < count; k += step) {
        labelRows_.push_back(k);
        // Label row k is 0-based like sse_, so its epoch is read from history index k + 1.
        labels_ << GForm(state.SseHistory[static_cast<std::size_t>(k) + 1].Epoch);
    }
    cut_ = state.SseHistoryCut;
}

qsizetype SseColumns::Bars(qsizetype pixelColumns) const {
    // The pixel width is clamped to 1 through the row count. For example, 500 rows on 300 columns
    // give 300 bars, 50 rows give 50 bars, and 0 rows or a width of 0 or less give 1 bar. There
    // are never more bars than rows.
    return std::clamp<qsizetype>(pixelColumns, 1, std::max<qsizetype>(Rows(), 1));
}

QList<qreal> SseColumns::Heights(qsizetype bars) const {
    QList<qreal> heights;
    const qsizetype rows = Rows();
    // With no rows the list is empty, even though Bars returns 1.
    if (rows == 0) {
        return heights;
    }
    heights.reserve(bars);
    for (qsizetype b = 0; b < bars; ++b) {
        // Rows are shared out by integer division. With 5 rows and 2 bars, bar 0 takes rows 0 and
        // 1 and bar 1 takes rows 2 to 4. Because bars never exceed rows, every bar gets at least
        // one row and `first` is a valid index.
        const qsizetype first = b * rows / bars;
        const qsizetype end = (b + 1) * rows / bars;
        double height = sse_[static_cast<std::size_t>(first)];
        for (qsizetype k = first + 1; k < end; ++k) {
            const double sse = sse_[static_cast<std::size_t>(k)];
            // A comparison with NaN is false, so a NaN never replaces a number. A bar that starts
            // with NaN takes the first number that follows, and an infinite value outranks every
            // finite one.
            if (sse > height || (std::isnan(height) && !std::isnan(sse))) {
                height = sse;
            }
        }
        heights << height;
    }
    return heights;
}

qreal SseColumns::Position(qsizetype row, qsizetype bars) const {
    // Maps a row's centre into bar units. With 10 rows and 5 bars, row 0 stands at -0.25 and row 9
    // at 4.25. When bars equal rows, row r stands exactly at r.
    return (qreal(row) + 0.5) * qreal(bars) / qreal(std::max<qsizetype>(Rows(), 1)) - 0.5;
}

PlotSSEdata::PlotSSEdata(TrainerApp& app) : TrainerPage(app, kFrame), columns_(app.State()) {
    const NetworkState& state = app.State();
    // Makes a second copy of the same rows as SseColumns, kept as whole records for the CSV
    // export, so later training does not change what is saved.
    for (std::int32_t k = 1; k <= state.SseRowsInUse(); ++k) {
        history_.push_back(state.SseHistory[static_cast<std::size_t>(k)]);
    }
    setWindowTitle(QStringLiteral("Graph of SSE as a function of sweeps of training"));
    // CreateGraph must run before CreateButtons, because CreateButtons records SSEgraph's geometry
    // as the design place.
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
    // The series and both axes are added to the chart before attachAxis, which QtCharts requires
    // for the attachment to take effect.
    chart->addSeries(series_);
    epochs_ = EpochAxis();
    chart->addAxis(epochs_, Qt::AlignBottom);
    series_->attachAxis(epochs_);
    QValueAxis* sse = SseAxis(columns_.Highest());
    chart->addAxis(sse, Qt::AlignLeft);
    series_->attachAxis(sse);

    // The view takes the chart and shows it inside this page.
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
    // Every change of plot-area width rounds down to whole pixels and rebuilds the bars. ShowBars
    // returns early when the bar count is unchanged.
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF& area) {
        ShowBars(static_cast<qsizetype>(std::floor(area.width())));
    });
}

// At most one bar per pixel column of the plot area, each the largest SSE of its rows, so no
// bar is narrower than a pixel and a spike anywhere in the history stays visible.
void PlotSSEdata::ShowBars(qsizetype pixelColumns) {
    const qsizetype bars = columns_.Bars(pixelColumns);
    // bars_ starts at 0 and Bars never returns 0, so the first call always builds the bars.
    if (bars == bars_) {
        return;
    }
    bars_ = bars;
    // clear() deletes the previous bar set, so each rebuild starts with one new set.
    series_->clear();
    auto* set = new QBarSet(QStringLiteral("Network SSE"));
    set->setPen(QPen(kBarEdge, 0));
    set->setBrush(kBarFill);
    set->append(columns_.Heights(bars));
    series_->append(set);
    // A bar that stands for several rows fills its column.
    series_->setBarWidth(bars < columns_.Rows() ? 1.0 : 0.8);
    // Label positions depend on the bar count, so every label is removed and added again at its
    // new place.
    for (const QString& label : epochs_->categoriesLabels()) {
        epochs_->remove(label);
    }
    for (std::size_t k = 0; k < columns_.LabelRows().size(); ++k) {
        epochs_->append(columns_.Labels().at(static_cast<qsizetype>(k)),
                        columns_.Position(columns_.LabelRows()[k], bars));
    }
    // The axis runs from -0.5 to bars - 0.5, so bar b is centred at b, as Position assumes.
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
    SaveTheGraph = MakeButton(this, "SaveTheGraph", QStringLiteral("Save The &Graph..."), 1440,
                              8340, 2292, 480);
    SaveTheData =
        MakeButton(this, "SaveTheData", QStringLiteral("Save The &Data..."), 6960, 8340, 2292, 480);
    connect(SaveTheGraph, &QPushButton::clicked, this, &PlotSSEdata::SaveGraph);
    connect(SaveTheData, &QPushButton::clicked, this, &PlotSSEdata::SaveData);
    QWidget::setTabOrder(PrintThisGraph, SaveTheGraph);
    QWidget::setTabOrder(SaveTheGraph, SaveTheData);
    QWidget::setTabOrder(SaveTheData, CloseThisForm);
    // The design places are taken only after all controls exist. Until then designButtons_ is
    // empty and FollowWindowSize does nothing, even for resizes during construction.
    designGraph_ = SSEgraph->geometry();
    for (QPushButton* button : {PrintThisGraph, CloseThisForm, SaveTheGraph, SaveTheData}) {
        designButtons_.emplace_back(button, button->geometry());
    }
}

void PlotSSEdata::resizeEvent(QResizeEvent* event) {
    TrainerPage::resizeEvent(event);
    FollowWindowSize();
}

// In a window larger than the page's design size the chart takes the extra room and the
// buttons move with its lower edge. Smaller windows keep the design places and scroll.
void PlotSSEdata::FollowWindowSize() {
    if (designButtons_.empty()) {
        return;
    }
    const QSize design = Frame().DesignClientSize();
    QSize grown(0, 0);
    // Growth needs both sides to be at least the design size. If either side is smaller, growth
    // falls back to zero and the design places come back.
    if (width() >= design.width() && height() >= design.height()) {
        grown = QSize(width() - design.width(), height() - design.height());
    }
    if (grown == grown_) {
        return;
    }
    grown_ = grown;
    SSEgraph->setGeometry(designGraph_.adjusted(0, 0, grown.width(), grown.height()));
    for (const auto& [button, place] : designButtons_) {
        // Each button keeps its share of the chart's width from the chart's left edge.
        const int shift = grown.width() * (place.left() - designGraph_.left()) /
                          std::max(1, designGraph_.width());
        button->setGeometry(place.translated(shift, grown.height()));
    }
}

QString PlotSSEdata::CaptionLine() const {
    // The date comes from the application's clock service and is written in the locale's long
    // format, after the training file's name.
    const QDateTime now = App().World().clock->Now();
    return QStringLiteral("Training file: %1    %2")
        .arg(QString::fromStdString(App().State().TrainingFileName),
             QLocale().toString(now.date(), QLocale::LongFormat));
}

std::optional<QByteArray> PlotSSEdata::GraphFile(const QString& path) const {
    // The extension is compared case-insensitively. Any other kind returns nothing before anything
    // is painted.
    const QString kind = QFileInfo(path).suffix().toLower();
    if (kind != QLatin1String("png") && kind != QLatin1String("svg") &&
        kind != QLatin1String("pdf")) {
        return std::nullopt;
    }
    const QSize chart = SSEgraph->size();
    const QFont font = ArialFont(10);
    // The caption strip below the chart is one text line tall plus 12 pixels, and the whole
    // picture is that much taller than the view.
    const int captionHeight = QFontMetrics(font).height() + 12;
    const QSize whole(chart.width(), chart.height() + captionHeight);
    const QString caption = CaptionLine();
    auto paint = [&](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), whole), Qt::white);
        // The view's visible area is scaled into the top, chart-sized part of the picture, and the
        // caption is drawn in the strip below it.
        SSEgraph->render(&painter, QRectF(0, 0, chart.width(), chart.height()),
                         SSEgraph->viewport()->rect());
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(8, chart.height(), whole.width() - 16, captionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (kind == QLatin1String("png")) {
        QImage image(whole, QImage::Format_RGB32);
        QPainter painter(&image);
        paint(painter);
        // The painter is ended before saving, so the image holds the finished drawing.
        painter.end();
        image.save(&buffer, "PNG");
    } else if (kind == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(whole);
        svg.setViewBox(QRect(QPoint(0, 0), whole));
        svg.setTitle(kTitle);
        svg.setDescription(caption);
        // The painter is destroyed at the end of its block, which finishes the SVG or PDF output
        // before buffer.close().
        QPainter painter(&svg);
        paint(painter);
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(kTitle);
        // At 96 dots per inch with a page size of pixels * 72 / 96 points, the page fits the
        // picture exactly. For example, 800 pixels become 600 points.
        pdf.setResolution(96);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(QSizeF(whole) * 72.0 / 96.0, QPageSize::Point));
        QPainter painter(&pdf);
        paint(painter);
    }
    buffer.close();
    return bytes;
}

bool PlotSSEdata::WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A short write counts as a failure. Without commit the temporary file is discarded, so the
    // old file at `path` stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        return true;
    }
    App().Message(this,
                  {MessageIcon::Critical, MessageButtons::Ok, MessageAnswer::Ok, ProgramTitle(),
                   QStringLiteral("The file ") + QDir::toNativeSeparators(path) +
                       QStringLiteral(" could not be saved: ") + file.errorString()});
    return false;
}

// The start of a name for the files saved from this page: the training file's name.
static QString SuggestedName(const NetworkState& state, const QString& extension) {
    // completeBaseName drops only the last extension, so "xor.net" gives "xor-sse.png" in the
    // proposed folder. A training file with no name gives "sse-sse.png".
    QString base = QFileInfo(QString::fromStdString(state.TrainingFileName)).completeBaseName();
    if (base.isEmpty()) {
        base = QStringLiteral("sse");
    }
    return QDir(ProposedSaveFolder()).filePath(base + QStringLiteral("-sse.") + extension);
}

void PlotSSEdata::SaveGraph() {
    const std::optional<QString> path = App().World().pdfFiles->ChooseSaveFile(
        this, QStringLiteral("Save The Graph"), SuggestedName(App().State(), QStringLiteral("png")),
        QStringLiteral("PNG images (*.png);;SVG drawings (*.svg);;PDF documents (*.pdf)"),
        QStringLiteral("png"));
    // A cancelled or empty choice ends the save quietly.
    if (!path || path->isEmpty()) {
        return;
    }
    const std::optional<QByteArray> bytes = GraphFile(*path);
    // A name whose extension is not png, svg or pdf is refused with a message, and nothing is
    // written.
    if (!bytes) {
        App().Message(this, {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok,
                             ProgramTitle(),
                             QStringLiteral("The graph is saved as a PNG, SVG or PDF file: end "
                                            "the file name with .png, .svg or .pdf.")});
        return;
    }
    WriteFile(*path, *bytes);
}

void PlotSSEdata::SaveData() {
    const std::optional<QString> path = App().World().pdfFiles->ChooseSaveFile(
        this, QStringLiteral("Save The Data"), SuggestedName(App().State(), QStringLiteral("csv")),
        QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (!path || path->isEmpty()) {
        return;
    }
    // The CSV is built from history_, the rows as they stood when the page opened, and not from
    // the live state.
    WriteFile(*path, QByteArray::fromStdString(SseHistoryCsv(history_)));
}

// The chart's picture goes to the clipboard, and the chart itself is drawn on the printer.
void PlotSSEdata::PrintGraph() {
    // The clipboard gets a grab of the view at its on-screen size, before the print attempt, so it
    // is filled even if printing fails or is declined.
    App().World().clipboard->SetImage(SSEgraph->grab().toImage());
    const ChartPrintDocument document(QStringLiteral("SSE Graph"), *SSEgraph);
    PrintOrSavePdf(App(), this, document, QStringLiteral("sse-graph.pdf"));
}

} // namespace talverwick
