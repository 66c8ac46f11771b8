// The probe record and the SSE chart printed for real: on a default printer served by a
// private print server (needs root; skipped otherwise), and with no printer at all, where
// the same pages are offered as a PDF file.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

#include "analysis_test_support.h"
#include "fixed_network.h"
#include "print_server.h"

namespace talverwick::testing {
namespace {

// The standard output of a poppler tool run on `pdf`.
QString Poppler(const char* tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    EXPECT_FALSE(program.isEmpty()) << tool << " is missing (package poppler-utils)";
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& pdf) {
    return Poppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int PdfPages(const QString& pdf) {
    for (const QString& line : Poppler("pdfinfo", {pdf}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return 0;
}

// Where the PDF printer puts its files (the printing user's home, "PDF"); takes away what the
// test printed there, and the folder too when the test made it.
class PdfPrinterOutput {
public:
    PdfPrinterOutput()
        : folder_(QString::fromLocal8Bit(getpwuid(getuid())->pw_dir) + QStringLiteral("/PDF")),
          existed_(QFileInfo::exists(folder_)), before_(Files()) {}
    ~PdfPrinterOutput() {
        for (const QString& name : Files() - before_) {
            QFile::remove(folder_ + '/' + name);
        }
        if (!existed_) {
            QDir().rmdir(folder_);
        }
    }

    // The next file the printer finishes, or empty text after a minute.
    QString WaitForNew() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            const QSet<QString> fresh = Files() - before_ - taken_;
            if (!fresh.isEmpty()) {
                const QString path = folder_ + '/' + *fresh.begin();
                if (Complete(path)) {
                    taken_ << *fresh.begin();
                    return path;
                }
            }
            QThread::msleep(200);
        }
        return QString();
    }

private:
    QSet<QString> Files() const {
        const QStringList names = QDir(folder_).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }
    // Written to its end: its size holds still and the PDF reader knows its pages.
    static bool Complete(const QString& path) {
        const qint64 size = QFileInfo(path).size();
        QThread::msleep(300);
        return size > 0 && size == QFileInfo(path).size() && PdfPages(path) > 0;
    }

    QString folder_;
    bool existed_;
    QSet<QString> before_;
    QSet<QString> taken_;
};

class PrintingTest : public AnalysisPageTest {
protected:
    PrintingTest() : AnalysisPageTest(std::make_unique<QtPrinter>()) { FillFixedNetwork(State()); }

    // Probes patterns 1 and 3, then prints the record.
    void PrintProbeRecord() {
        App().Open(PageId::ProbeNetwork);
        auto* box = ControlOf<QLineEdit>(PageId::ProbeNetwork, QStringLiteral("PatternBox"));
        for (const char* p : {"1", "3"}) {
            box->setText(QString::fromLatin1(p));
            Button(PageId::ProbeNetwork, "PatternOK")->click();
        }
        Button(PageId::ProbeNetwork, "PrintResults")->click();
    }
    void PrintChart() {
        App().Open(PageId::PlotSSEdata);
        Settle();
        Button(PageId::PlotSSEdata, "PrintThisGraph")->click();
    }
    QPushButton* Button(PageId id, const char* name) {
        return ControlOf<QPushButton>(id, QString::fromLatin1(name));
    }
    static void ExpectProbeRecord(const QString& text) {
        EXPECT_TRUE(
            text.contains(QStringLiteral("Results Of Testing Distributed Memory On fixed.net")))
            << text.toStdString();
        EXPECT_LT(text.indexOf(QStringLiteral("Pattern: 3")),
                  text.indexOf(QStringLiteral("Pattern: 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("Response (A):")));
        EXPECT_TRUE(text.contains(QStringLiteral("-1.00")));
    }
};

TEST_F(PrintingTest, DefaultPrinter_PrintsProbeRecordAndChartOnOnePage) {
    if (const std::optional<QString> why = PrintServer::WhyUnavailable()) {
        GTEST_SKIP() << "no print server: " << why->toStdString();
    }
    PrintServer server;
    const std::optional<QString> failed = server.Start();
    ASSERT_FALSE(failed.has_value()) << failed->toStdString();
    qputenv("CUPS_SERVER", QFile::encodeName(server.Socket())); // before Qt asks CUPS anything
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("PDF"));
    PdfPrinterOutput output;

    PrintProbeRecord();
    const QString record = output.WaitForNew();
    ASSERT_FALSE(record.isEmpty()) << "the printer produced no file";
    ExpectProbeRecord(PdfText(record));

    PrintChart();
    const QString chart = output.WaitForNew();
    ASSERT_FALSE(chart.isEmpty()) << "the printer produced no file";
    EXPECT_EQ(PdfPages(chart), 1);
    EXPECT_TRUE(PdfText(chart).contains(QStringLiteral("Sweeps Of Training")));
    EXPECT_TRUE(messages_->shown.empty());
}

TEST_F(PrintingTest, NoPrinter_SaysSoAndSavesSamePagesAsPdf) {
    if (qgetenv("CUPS_SERVER") != "/nonexistent") {
        GTEST_SKIP() << "runs with CUPS_SERVER=/nonexistent, where no printer can be found";
    }
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    const QString recordPdf = dir_.filePath(QStringLiteral("probe.pdf"));
    const QString chartPdf = dir_.filePath(QStringLiteral("chart.pdf"));
    messages_->answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    pdfFiles_->answers = {recordPdf, chartPdf};

    PrintProbeRecord();
    PrintChart();

    const QString offer = QStringLiteral("Do you want to save the pages as a PDF file instead?");
    ASSERT_EQ(
        MessageTexts(),
        (QStringList{"\"Probe Responses\" cannot be printed: no printer is installed.\r" + offer,
                     "\"SSE Graph\" cannot be printed: no printer is installed.\r" + offer}));
    ExpectProbeRecord(PdfText(recordPdf));
    EXPECT_EQ(PdfPages(chartPdf), 1);
    EXPECT_TRUE(PdfText(chartPdf).contains(QStringLiteral("Network SSE")));
}

} // namespace
} // namespace talverwick::testing
