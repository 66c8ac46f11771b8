// Taking the graph away: the chart as a PNG, SVG or PDF file with its caption line, the
// history as CSV whatever the desktop's language, and the chart growing with its window.
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QPushButton>

#include <clocale>
#include <cmath>
#include <limits>

#include "analysis_test_support.h"
#include "fixed_network.h"
#include "form_frame.h"
#include "plot_sse_data.h"
#include "sse_history_csv.h"

namespace talverwick::testing {
namespace {

// The expected text has a period for decimals, enough digits to give back each double exactly (1/3
// shows sixteen threes), Infinity, -Infinity and NaN by name, and CRLF line ends.
TEST(SseHistoryCsv, Rows_GiveExactNumbersWithAPeriodAndCrLf) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<SseRecord> rows = {{0, 3.5},
                                         {100, 0.1},
                                         {1500, 1.0 / 3.0},
                                         {1501, 1e-300},
                                         {1502, inf},
                                         {1503, -inf},
                                         {1504, std::numeric_limits<double>::quiet_NaN()}};
    const std::string expected = "epoch,sse\r\n"
                                 "0,3.5\r\n"
                                 "100,0.1\r\n"
                                 "1500,0.3333333333333333\r\n"
                                 "1501,1e-300\r\n"
                                 "1502,Infinity\r\n"
                                 "1503,-Infinity\r\n"
                                 "1504,NaN\r\n";
    EXPECT_EQ(SseHistoryCsv(rows), expected);
    // The C locale is set to German, which writes a decimal comma, and restored before the
    // comparison, so a failing EXPECT does not leave it changed.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing: run scripts/install-deps.sh";
    const std::string german = SseHistoryCsv(rows);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(german, expected);
    // An empty history still gives the header line.
    EXPECT_EQ(SseHistoryCsv({}), "epoch,sse\r\n");
}

class GraphExportTest : public AnalysisPageTest {
protected:
    // The fixed network, with its history rows at epochs 0, 100 and 1500, is in place before the
    // page opens, and Settle lets the page lay itself out.
    GraphExportTest() {
        FillFixedNetwork(State());
        page_ = static_cast<PlotSSEdata*>(App().Open(PageId::PlotSSEdata));
        Settle();
    }
    // Tests that change the default QLocale get it set back to C afterwards.
    ~GraphExportTest() override { QLocale::setDefault(QLocale::c()); }

    QPushButton* Button(const char* name) {
        return ControlOf<QPushButton>(PageId::PlotSSEdata, QString::fromLatin1(name));
    }
    QChartView* Graph() {
        return ControlOf<QChartView>(PageId::PlotSSEdata, QStringLiteral("SSEgraph"));
    }
    // Paths inside the fixture's temporary directory, so the emptiness checks see only what the
    // page wrote.
    QString InDir(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // An empty array when the file cannot be opened, so a file that was never written fails the
    // comparison.
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PlotSSEdata* page_ = nullptr;
};

TEST_F(GraphExportTest, SaveTheData_WritesTheHistoryAsCsvInAnyLanguage) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString path = InDir(QStringLiteral("history.csv"));
    pdfFiles_->answers = {path};
    Button("SaveTheData")->click();
    ASSERT_EQ(pdfFiles_->asked.size(), 1u);
    EXPECT_EQ(pdfFiles_->asked[0].title, QStringLiteral("Save The Data"));
    EXPECT_EQ(QFileInfo(pdfFiles_->asked[0].suggestedPath).fileName(),
              QStringLiteral("fixed-sse.csv"));
    EXPECT_EQ(pdfFiles_->asked[0].filters, QStringLiteral("CSV files (*.csv)"));
    EXPECT_EQ(Contents(path), QByteArray("epoch,sse\r\n0,3.5\r\n100,0.427\r\n1500,0.000123\r\n"));
    EXPECT_TRUE(messages_->shown.empty());
}

// The page is closed and reopened after the history is cleared, and SseRecordCount is zeroed along
// with the vector.
TEST_F(GraphExportTest, NoHistory_SavesTheHeaderLineOnly) {
    App().Close(PageId::PlotSSEdata);
    Settle();
    State().SseHistory.clear();
    State().SseRecordCount = 0;
    App().Open(PageId::PlotSSEdata);
    Settle();
    const QString path = InDir(QStringLiteral("empty.csv"));
    pdfFiles_->answers = {path};
    Button("SaveTheData")->click();
    EXPECT_EQ(Contents(path), QByteArray("epoch,sse\r\n"));
}

// One kind of picture: the file name, how its bytes begin.
struct PictureCase {
    // The file name; its extension chooses the kind of picture.
    const char* Name;
    // The bytes the written file must begin with.
    const char* Start;
};

class GraphPictureTest : public GraphExportTest,
                         public ::testing::WithParamInterface<PictureCase> {};

// Lets gtest show a case by its file name rather than as raw bytes.
void PrintTo(const PictureCase& picture, std::ostream* out) {
    *out << picture.Name;
}

// The graph is saved through the same save-file chooser as the data, and the answered path's
// extension picks the format.
TEST_P(GraphPictureTest, SaveTheGraph_WritesTheKindTheExtensionNames) {
    const QString path = InDir(QString::fromLatin1(GetParam().Name));
    pdfFiles_->answers = {path};
    Button("SaveTheGraph")->click();
    ASSERT_EQ(pdfFiles_->asked.size(), 1u);
    EXPECT_EQ(pdfFiles_->asked[0].title, QStringLiteral("Save The Graph"));
    EXPECT_EQ(pdfFiles_->asked[0].filters,
              QStringLiteral("PNG images (*.png);;SVG drawings (*.svg);;PDF documents (*.pdf)"));
    EXPECT_TRUE(messages_->shown.empty());
    const QByteArray bytes = Contents(path);
    EXPECT_TRUE(bytes.startsWith(GetParam().Start)) << bytes.left(16).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GraphPictureTest,
    ::testing::Values(PictureCase{"graph.png", "\x89PNG"}, PictureCase{"graph.svg", "<?xml"},
                      PictureCase{"graph.pdf", "%PDF"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        // The test names are the suffixes png, svg and pdf.
        return QFileInfo(QString::fromLatin1(info.param.Name)).suffix().toStdString();
    });

// The PNG is the view's own picture with a caption strip below it: the same width, a greater
// height, and top rows equal pixel for pixel to the view's grab.
TEST_F(GraphExportTest, Picture_IsTheChartAsShownWithItsCaptionLine) {
    const QString path = InDir(QStringLiteral("graph.png"));
    pdfFiles_->answers = {path};
    Button("SaveTheGraph")->click();
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), Graph()->width());
    EXPECT_GT(image.height(), Graph()->height());
    // The chart's pixels come first, exactly as the view draws them.
    const QImage shown = Graph()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.copy(0, 0, shown.width(), shown.height()), shown);
    // The caption names the training file and the date.
    const QByteArray svg = page_->GraphFile(InDir(QStringLiteral("x.svg"))).value_or(QByteArray());
    EXPECT_TRUE(svg.contains("Training file: fixed.net")) << svg.size();
    // The date is looked for in the default locale's long format, taken from the fixed clock's
    // TestMoment.
    EXPECT_TRUE(
        svg.contains(QLocale().toString(TestMoment().date(), QLocale::LongFormat).toUtf8()));
    // The PDF's caption is text a reader can find.
    const QString pdf = InDir(QStringLiteral("graph.pdf"));
    // The chooser's answer for the second save.
    pdfFiles_->answers.push_back(pdf);
    Button("SaveTheGraph")->click();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext must be installed; waitForFinished also returns false when the program cannot
    // start.
    ASSERT_TRUE(text.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
    EXPECT_TRUE(text.readAllStandardOutput().contains("Training file: fixed.net"));
}

TEST_F(GraphExportTest, UnknownExtension_SaysWhichKindsThereAreAndWritesNothing) {
    pdfFiles_->answers = {InDir(QStringLiteral("graph.bmp"))};
    Button("SaveTheGraph")->click();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text,
              QStringLiteral("The graph is saved as a PNG, SVG or PDF file: end the file name "
                             "with .png, .svg or .pdf."));
    // Nothing may be written: the directory stays empty.
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(GraphExportTest, FailedWrite_NamesTheFileAndTheReason) {
    // The missing subdirectory is not created, so the write fails. The message starts with the
    // path, and a reason follows the colon.
    const QString path = InDir(QStringLiteral("missing/history.csv"));
    pdfFiles_->answers = {path};
    Button("SaveTheData")->click();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(messages_->shown[0].text.startsWith(QStringLiteral("The file ") + path +
                                                    QStringLiteral(" could not be saved: ")))
        << messages_->shown[0].text.toStdString();
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

// The window grows by 400 x 300 over its design size. The chart grows by exactly that, both
// buttons move down 300, and Exit moves right yet stays inside the window. The design size then
// restores the first layout.
TEST_F(GraphExportTest, LargerWindow_GrowsTheChartAndMovesTheButtonsWithIt) {
    const QSize design = page_->findChild<FormFrame*>()->DesignClientSize();
    const QSize chart = Graph()->size();
    const QPoint exitAt = Button("CloseThisForm")->pos();
    const QPoint saveAt = Button("SaveTheGraph")->pos();
    page_->resize(design + QSize(400, 300));
    Settle();
    EXPECT_EQ(Graph()->size(), chart + QSize(400, 300));
    EXPECT_EQ(Button("SaveTheGraph")->y(), saveAt.y() + 300);
    EXPECT_EQ(Button("CloseThisForm")->y(), exitAt.y() + 300);
    EXPECT_GT(Button("CloseThisForm")->x(), exitAt.x());
    EXPECT_LE(Button("CloseThisForm")->geometry().right(), page_->width());
    page_->resize(design);
    Settle();
    EXPECT_EQ(Graph()->size(), chart);
    EXPECT_EQ(Button("CloseThisForm")->pos(), exitAt);
}

} // namespace
} // namespace talverwick::testing
