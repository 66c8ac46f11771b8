// The probe page: record blocks newest first with the box text as shown, refused pattern
// numbers and training sets of another shape, a new file of the same shape followed, the
// spinner's limits, clearing and printing.
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <QListWidget>

#include "analysis_test_support.h"
#include "file_lists.h"
#include "fixed_network.h"
#include "learning.h"
#include "probe_network.h"
#include "training_file.h"
#include "up_down_spinner.h"

namespace talverwick::testing {
namespace {

// Widths of the two rule lines in a record block: 45 '=' close each block and 15 '-' follow the
// pattern line.
const QString kEquals(45, QLatin1Char('='));
const QString kHyphens(15, QLatin1Char('-'));

// The block of each pattern of the fixed network, with the box text "p".
QString Block(int p) {
    // Rows are indexed by k = p - 1, so only p from 1 to 3 is valid. Each error is desired minus
    // response. For pattern 1 that is (+.00 - 1.00, +1.00 - 1.00) = (-1.00, +.00). For pattern 3
    // it is (+.00, +1.00 - .00) = (+.00, +1.00).
    static const char* const kInputs[] = {"+.00\t+1.00\t", "+1.00\t+.00\t", "+1.00\t+.50\t"};
    static const char* const kResponses[] = {"+1.00\t+1.00\t", "+1.00\t+.00\t", "+1.00\t+.00\t"};
    static const char* const kDesired[] = {"+.00\t+1.00\t", "+1.00\t+.00\t", "+1.00\t+1.00\t"};
    static const char* const kErrors[] = {"-1.00\t+.00\t", "+.00\t+.00\t", "+.00\t+1.00\t"};
    const int k = p - 1;
    // Six lines per block, each ending in CR LF. Every unit value, the last included, is followed
    // by a tab.
    return QStringLiteral("Pattern: %1\t").arg(p) + kInputs[k] + "\r\n" + kHyphens + "\r\n" +
           "Response (A):\t" + kResponses[k] + "\r\n" + "Desired  (D):\t" + kDesired[k] + "\r\n" +
           "Error  (D-A):\t" + kErrors[k] + "\r\n" + kEquals + "\r\n";
}

class ProbeNetworkTest : public AnalysisPageTest {
protected:
    // The state is filled before the page opens, so the page is built on three patterns of two
    // inputs and two outputs.
    ProbeNetworkTest() {
        FillFixedNetwork(State());
        // The static_cast relies on Open returning the ProbeNetwork page for this id.
        page_ = static_cast<ProbeNetwork*>(App().Open(PageId::ProbeNetwork));
        box_ = page_->findChild<QLineEdit*>(QStringLiteral("PatternBox"));
    }

    // Sets the box and clicks OK, just as a user would type and confirm.
    void Probe(const QString& boxText) {
        box_->setText(boxText);
        Button("PatternOK")->click();
    }
    QPushButton* Button(const char* name) {
        return page_->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    ProbeNetwork* page_ = nullptr;
    QLineEdit* box_ = nullptr;
};

TEST_F(ProbeNetworkTest, TwoProbes_PutNewestBlockOnTop) {
    // The box starts at "1" when the page opens.
    EXPECT_EQ(box_->text(), QStringLiteral("1"));
    Probe(QStringLiteral("1"));
    Probe(QStringLiteral("3"));
    EXPECT_EQ(page_->Record(), Block(3) + Block(1));
    const auto* text = page_->findChild<QPlainTextEdit*>(QStringLiteral("ResultsText"));
    // The text widget shows LF where the record keeps CR LF, so the expected text is converted
    // before comparing.
    EXPECT_EQ(text->toPlainText(), QString(Block(3) + Block(1)).replace("\r\n", "\n"));
}

TEST_F(ProbeNetworkTest, PatternLine_RepeatsBoxTextAsShown) {
    Probe(QStringLiteral("02"));
    // The pattern line repeats the typed text "02" rather than the parsed number; the rest of the
    // block is pattern 2's.
    EXPECT_EQ(page_->Record(), QString(Block(2)).replace("Pattern: 2\t", "Pattern: 02\t"));
}

TEST_F(ProbeNetworkTest, EnterInPatternBox_Probes) {
    box_->setText(QStringLiteral("2"));
    QTest::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(page_->Record(), Block(2));
}

TEST_F(ProbeNetworkTest, PatternNumberOutsideOneToNumPatterns_IsRefusedWithMessage) {
    Probe(QStringLiteral("1"));
    // Covers zero, one past NumPatterns, a fraction, a negative, a word and empty text. Clearing
    // shown each round makes the count of 1 belong to this input alone, and the record stays at
    // the single block from pattern 1.
    for (const char* typed : {"0", "4", "1.5", "-1", "two", ""}) {
        SCOPED_TRACE(typed);
        messages_->shown.clear();
        Probe(QString::fromLatin1(typed));
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_EQ(messages_->shown[0].text,
                  QStringLiteral("The pattern number must be a whole number from 1 to 3."));
        EXPECT_EQ(page_->Record(), Block(1));
    }
}

// A training set of another shape while the page stays open: the page must not read past its
// arrays, and its record belongs to the network it was opened on.
TEST_F(ProbeNetworkTest, InputsOrOutputsChangedSinceOpening_AreRefusedWithMessage) {
    // Each case changes the state after the page was opened. FillFixedNetwork restores the fixed
    // network before each case, so the cases do not build on one another.
    struct Case {
        const char* why;
        void (*change)(NetworkState&);
    };
    // The first case changes only the count, leaving the two-wide arrays. The other two resize the
    // arrays and reallocate, so the state is consistent but of another shape than at opening.
    const Case cases[] = {
        {"units no longer match the set", [](NetworkState& s) { s.NumInputs = 3; }},
        {"another network of three inputs",
         [](NetworkState& s) {
             s.NumInputs = 3;
             s.InputPatterns = Table2D<double>(3, 3);
             s.AllocateNetwork();
         }},
        {"another network of one output",
         [](NetworkState& s) {
             s.NumOutputs = 1;
             s.TotalResponses = 3;
             s.DesiredOutputs = Table2D<double>(3, 1);
             s.AllocateNetwork();
         }},
    };
    // Probing first leaves a non-empty record that every refusal must keep.
    Probe(QStringLiteral("2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FillFixedNetwork(State());
        c.change(State());
        messages_->shown.clear();
        Probe(QStringLiteral("1"));
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_TRUE(messages_->shown[0].text.startsWith(
            QStringLiteral("The inputs or outputs of the training set have changed since this "
                           "page was opened.")));
        EXPECT_EQ(page_->Record(), Block(2)); // kept
    }
}

TEST_F(ProbeNetworkTest, Spinner_StaysWithinOneAndNumPatterns) {
    auto* spinner = page_->findChild<UpDownSpinner*>(QStringLiteral("PatternUpDown"));
    EXPECT_EQ(spinner->Minimum(), 1);
    EXPECT_EQ(spinner->Maximum(), 3);
    // Stepping down from the minimum stays at 1. Five Up presses from 1 stop at the maximum, 3.
    spinner->StepBy(-1);
    EXPECT_EQ(box_->text(), QStringLiteral("1"));
    for (int k = 0; k < 5; ++k) {
        QTest::keyClick(box_, Qt::Key_Up);
    }
    EXPECT_EQ(box_->text(), QStringLiteral("3"));
    QTest::keyClick(box_, Qt::Key_Down);
    EXPECT_EQ(box_->text(), QStringLiteral("2"));
}

TEST_F(ProbeNetworkTest, ClearAndReopen_StartEmpty) {
    Probe(QStringLiteral("1"));
    // ClearText empties the record while the page stays open.
    Button("ClearText")->click();
    EXPECT_TRUE(page_->Record().isEmpty());
    Probe(QStringLiteral("2"));
    App().Open(PageId::ProbeNetwork); // already open: only raised, record kept
    EXPECT_EQ(page_->Record(), Block(2));
    // Command2 closes the page. After Settle the page must be gone, so the next Open builds a new
    // page with an empty record.
    Button("Command2")->click();
    Settle();
    ASSERT_FALSE(IsOpen(PageId::ProbeNetwork));
    auto* fresh = static_cast<ProbeNetwork*>(App().Open(PageId::ProbeNetwork));
    EXPECT_TRUE(fresh->Record().isEmpty());
}

TEST_F(ProbeNetworkTest, Print_SendsHeadingAndRecordToDefaultPrinter) {
    Probe(QStringLiteral("2"));
    Button("PrintResults")->click();
    ASSERT_EQ(printer_->printed.size(), 1u);
    // The printed text is a CR LF, the title line naming the training file, a blank line, and then
    // the record unchanged.
    EXPECT_EQ(printer_->printed[0].text,
              "\r\nResults Of Testing Distributed Memory On fixed.net\r\n\r\n" + Block(2));
    EXPECT_EQ(printer_->printed[0].pages, 1);
    EXPECT_TRUE(messages_->shown.empty());
}

TEST_F(ProbeNetworkTest, PrintEmptyRecord_PrintsFourLines) {
    Button("PrintResults")->click();
    ASSERT_EQ(printer_->printed.size(), 1u);
    // With an empty record only the heading is printed.
    EXPECT_EQ(printer_->printed[0].text,
              QStringLiteral("\r\nResults Of Testing Distributed Memory On fixed.net\r\n\r\n"));
}

TEST_F(ProbeNetworkTest, PrintLongRecord_ContinuesOnFurtherPages) {
    // Forty blocks of six lines give 240 lines; with the three heading lines that makes 243, which
    // needs at least three pages.
    for (int k = 0; k < 40; ++k) {
        Probe(QStringLiteral("1"));
    }
    Button("PrintResults")->click();
    ASSERT_EQ(printer_->printed.size(), 1u);
    EXPECT_GE(printer_->printed[0].pages, 3); // 243 lines of text
}

TEST_F(ProbeNetworkTest, PrintWithoutPrinter_OffersPdfAndWritesIt) {
    // With no printer, Yes accepts the PDF offer and the fake file dialog returns the path. The
    // two sentences of the message are joined by a single CR.
    printer_->hasPrinter = false;
    const QString pdf = dir_.filePath(QStringLiteral("probe.pdf"));
    pdfFiles_->answers = {pdf};
    messages_->answers = {MessageAnswer::Yes};
    Probe(QStringLiteral("1"));
    Button("PrintResults")->click();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text,
              QStringLiteral("\"Probe Responses\" cannot be printed: no printer is installed.\r"
                             "Do you want to save the pages as a PDF file instead?"));
    EXPECT_EQ(messages_->shown[0].buttons, MessageButtons::YesNo);
    ASSERT_EQ(pdfFiles_->asked.size(), 1u);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A written PDF starts with the "%PDF-" signature.
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

TEST_F(ProbeNetworkTest, PrinterErrorAnsweredNo_SavesNothing) {
    // The message names the fake printer and the failure. Answering No means no PDF path is ever
    // asked for.
    printer_->failure = QStringLiteral("out of paper");
    messages_->answers = {MessageAnswer::No};
    Button("PrintResults")->click();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_TRUE(messages_->shown[0].text.startsWith(
        QStringLiteral("\"Probe Responses\" could not be printed on the printer \"Test Printer\": "
                       "out of paper.")));
    EXPECT_TRUE(pdfFiles_->asked.empty());
}

// "Test Current Network On A New Problem" with a file of the same inputs and outputs but
// another number of patterns, read through the generalization page while the probe page stays
// open: the probe page follows the new count and keeps its record.
class ProbeAfterNewFileTest : public AnalysisPageTest {
protected:
    // Folder of the fixture training files, given as a compile-time macro.
    static QString Fixtures() { return QStringLiteral(TALVERWICK_ANALYSIS_FIXTURES); }

    // A network trained on `file`, with the probe page open on it.
    void OpenProbeOn(const char* file) {
        const QString path = Fixtures() + QLatin1Char('/') + QString::fromLatin1(file);
        // The assertion passes only when ReadTrainingFile returns a false value, which this test
        // treats as a read without error.
        ASSERT_FALSE(ReadTrainingFile(State(), path.toStdString()));
        State().TrainingFileName = file;
        State().AllocateNetwork();
        State().Weights(2, 1).Weight = 1.0;
        SetOutputTypes(State(), kTypeBinary, "Out");
        App().Open(PageId::ProbeNetwork);
    }
    // Double-clicks `file` on the generalization page and reads it.
    void ReadThroughGeneralizePage(const char* file) {
        App().Open(PageId::Generalize);
        // Points the page's folder list at the fixtures, then finds the file by its exact name.
        // Clicking and double-clicking the centre of its rect in viewport coordinates selects it,
        // before ReadNewFile reads it and the page closes.
        ControlOf<DirList>(PageId::Generalize, QStringLiteral("Dir2"))->SetPath(Fixtures());
        auto* files = ControlOf<FileList>(PageId::Generalize, QStringLiteral("File2"));
        const QList<QListWidgetItem*> found = files->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = files->visualItemRect(found.first()).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
        ControlOf<QPushButton>(PageId::Generalize, QStringLiteral("ReadNewFile"))->click();
        Settle();
        ASSERT_FALSE(IsOpen(PageId::Generalize));
    }
    // Looks the page up each time rather than keeping a pointer across page changes.
    QString Record() { return App().Find<ProbeNetwork>()->Record(); }
    UpDownSpinner* Spinner() {
        return ControlOf<UpDownSpinner>(PageId::ProbeNetwork, QStringLiteral("PatternUpDown"));
    }
    void Probe(int p) {
        ControlOf<QLineEdit>(PageId::ProbeNetwork, QStringLiteral("PatternBox"))
            ->setText(QString::number(p));
        ControlOf<QPushButton>(PageId::ProbeNetwork, QStringLiteral("PatternOK"))->click();
    }
};

TEST_F(ProbeAfterNewFileTest, SameShapeOtherPatternCount_IsFollowedAndTheRecordKept) {
    // Both directions are tried, so the spinner's maximum both falls from 4 to 3 and rises from 3
    // to 4.
    const struct {
        const char* first;
        int firstCount;
        const char* next;
        int nextCount;
    } cases[] = {{"and_four.net", 4, "two_in_three_patterns.net", 3},
                 {"two_in_three_patterns.net", 3, "and_four.net", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        // Each case starts by reading its first file and ends by closing the probe page, so the
        // next case opens a fresh page.
        ASSERT_NO_FATAL_FAILURE(OpenProbeOn(c.first));
        ASSERT_EQ(Spinner()->Maximum(), c.firstCount);
        Probe(c.firstCount);
        const QString before = Record();
        ASSERT_TRUE(before.startsWith(QStringLiteral("Pattern: %1\t").arg(c.firstCount)));

        ASSERT_NO_FATAL_FAILURE(ReadThroughGeneralizePage(c.next));
        ASSERT_EQ(State().NumPatterns, c.nextCount);
        App().Open(PageId::ProbeNetwork); // the student comes back to the open page
        EXPECT_EQ(Spinner()->Maximum(), c.nextCount);

        messages_->shown.clear();
        // The highest new number is accepted without a message: its block goes on top, and the
        // earlier record stays at the end.
        Probe(c.nextCount);
        EXPECT_TRUE(messages_->shown.empty());
        EXPECT_TRUE(Record().startsWith(QStringLiteral("Pattern: %1\t").arg(c.nextCount)));
        EXPECT_TRUE(Record().endsWith(before));

        // One past the new count is refused, and the message names the new count, e.g. "1 to 3"
        // after switching from and_four.net.
        Probe(c.nextCount + 1);
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_EQ(messages_->shown[0].text,
                  QStringLiteral("The pattern number must be a whole number from 1 to %1.")
                      .arg(c.nextCount));
        App().Close(PageId::ProbeNetwork);
        Settle();
    }
}

} // namespace
} // namespace talverwick::testing
