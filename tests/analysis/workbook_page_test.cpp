// The hub's spreadsheet entry: where it asks to save, the worker thread with its progress bar
// and Cancel button, and what FeedBackLabel says afterwards.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "analysis_test_support.h"
#include "fixed_network.h"
#include "save_folder.h"
#include "test_perceptron.h"
#include "workbook_reader.h"

namespace talverwick::testing {
namespace {

// Row 4 of TestList is the spreadsheet entry, as the first test confirms from its text.
constexpr int kWorkbookRow = 4;

class WorkbookEntryTest : public AnalysisPageTest {
protected:
    WorkbookEntryTest() {
        FillFixedNetwork(State());
        App().Open(PageId::Perceptron);
        page_ = App().Open<TestPerceptron>();
    }

    template <class Control> Control* Find(const char* name) {
        return page_->findChild<Control*>(QString::fromLatin1(name));
    }

    void ChooseWorkbookEntry() {
        QListWidget* list = Find<QListWidget>("TestList");
        const QPoint at = list->visualItemRect(list->item(kWorkbookRow)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // A single click selects the row before the double click, as in the hub tests.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    bool WaitUntilWritten() {
        // Polls for up to 60 seconds. A timeout returns false, so ASSERT_TRUE stops the test
        // instead of reading a half-written result. WritingWorkbook is also false when no write
        // was started.
        return QTest::qWaitFor([this] { return !page_->WritingWorkbook(); }, 60000);
    }

    QString Feedback() { return Find<QLabel>("FeedBackLabel")->text(); }
    QString InDir(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QStringList DirEntries() const {
        // Hidden entries are listed too, so any stray file left beside the target breaks the
        // equality checks below.
        return QDir(dir_.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    TestPerceptron* page_ = nullptr;
};

TEST_F(WorkbookEntryTest, Entry_IsListedAndEveryEntryShowsWithoutScrolling) {
    QListWidget* list = Find<QListWidget>("TestList");
    ASSERT_EQ(list->count(), TestPerceptron::kExamineEntries);
    EXPECT_EQ(list->item(kWorkbookRow)->text(),
              QStringLiteral("Create An Excel Spreadsheet Of The Results"));
    for (int row = 0; row < list->count(); ++row) {
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row))))
            << row;
    }
    // Label1 must sit below the list rather than overlapping it.
    EXPECT_GE(Find<QLabel>("Label1")->geometry().top(), list->geometry().bottom());
    EXPECT_FALSE(Find<QProgressBar>("ExcelProgressBar")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("CancelWorkbook")->isVisible());
}

TEST_F(WorkbookEntryTest, ChosenFile_IsWrittenFromTheNetworkAndNamedInTheFeedback) {
    const QString path = InDir(QStringLiteral("fixed.xlsx"));
    // The spreadsheet entry answers its save question from the same chooser queue the PDF tests
    // use.
    pdfFiles_->answers = {path};
    ChooseWorkbookEntry();
    const double weight = State().Weights(2, 1).Weight;
    State().Weights(2, 1).Weight = 99.0; // the write works on the network as it was asked for
    ASSERT_TRUE(WaitUntilWritten());
    ASSERT_EQ(pdfFiles_->asked.size(), 1u);
    EXPECT_EQ(pdfFiles_->asked[0].title,
              QStringLiteral("Create An Excel Spreadsheet Of The Results"));
    EXPECT_EQ(pdfFiles_->asked[0].suggestedPath,
              QDir(ProposedSaveFolder()).filePath(QStringLiteral("fixed.xlsx")));
    EXPECT_EQ(pdfFiles_->asked[0].filters, QStringLiteral("Excel workbooks (*.xlsx)"));
    EXPECT_EQ(Feedback(), QStringLiteral("The spreadsheet was saved as ") + path);
    EXPECT_FALSE(Find<QProgressBar>("ExcelProgressBar")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("CancelWorkbook")->isVisible());
    const ReadBook book = ReadWorkbook(path.toStdString());
    ASSERT_EQ(book.Error, "");
    const ReadSheet* weights = book.Sheet("Weights");
    ASSERT_NE(weights, nullptr);
    // This cell must hold the weight read before it was changed to 99.0.
    ASSERT_NE(weights->At(2, 3), nullptr);
    EXPECT_EQ(weights->At(2, 3)->Number, weight);
    EXPECT_EQ(book.Sheet("Summary")->At(23, 2)->Text, "2024-03-05 14:07:09");
    // The folder holds only the finished workbook, with no partial file left by the write.
    EXPECT_EQ(DirEntries(), QStringList{QStringLiteral("fixed.xlsx")});
}

TEST_F(WorkbookEntryTest, DialogCancelled_WritesNothing) {
    // No chooser answer is queued, so the chooser returns no path and nothing is started.
    ChooseWorkbookEntry();
    EXPECT_EQ(pdfFiles_->asked.size(), 1u);
    EXPECT_FALSE(page_->WritingWorkbook());
    EXPECT_EQ(Feedback(), QString());
    EXPECT_TRUE(DirEntries().isEmpty());
}

TEST_F(WorkbookEntryTest, FailedWrite_NamesThePathAndTheReason) {
    // The parent folder "missing" does not exist, so the write fails and the feedback ends with
    // the system's "No such file or directory".
    const QString path = InDir(QStringLiteral("missing/fixed.xlsx"));
    pdfFiles_->answers = {path};
    ChooseWorkbookEntry();
    ASSERT_TRUE(WaitUntilWritten());
    EXPECT_EQ(Feedback(), QStringLiteral("The spreadsheet could not be saved: ") + path +
                              QStringLiteral(": No such file or directory"));
    EXPECT_TRUE(DirEntries().isEmpty());
}

// A network big enough that the write is still going when Cancel is clicked.
void FillLargeNetwork(NetworkState& state) {
    // 400 inputs times 6000 patterns gives 2,400,000 input cells, and TotalResponses is 4 × 6000 =
    // 24,000.
    state.NumInputs = 400;
    state.NumOutputs = 4;
    state.NumPatterns = 6000;
    state.TotalResponses = state.NumOutputs * state.NumPatterns;
    state.InputPatterns = Table2D<double>(state.NumPatterns, state.NumInputs);
    state.DesiredOutputs = Table2D<double>(state.NumPatterns, state.NumOutputs);
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
            // The integer remainder is taken before dividing by 7.0, so inputs lie between 0 and
            // 6/7. For example, p = 1 and i = 1 give 32 % 7 = 4, so the value is 4/7.
            state.InputPatterns(p, i) = (p * 31 + i) % 7 / 7.0;
        }
    }
    // The loops above index from 1 to the count inclusive, so PatternOrder gets one extra slot for
    // 1-based indexing.
    state.PatternOrder.assign(static_cast<std::size_t>(state.NumPatterns) + 1, 0);
    // AllocateNetwork is called after every size has been set.
    state.AllocateNetwork();
}

TEST_F(WorkbookEntryTest, Cancel_StopsTheWriteAndKeepsTheEarlierFile) {
    FillLargeNetwork(State());
    const QString path = InDir(QStringLiteral("big.xlsx"));
    {
        // The inner scope closes the earlier file before the write starts, so its bytes are on
        // disk for the comparison afterwards.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier workbook");
    }
    pdfFiles_->answers = {path};
    ChooseWorkbookEntry();
    ASSERT_TRUE(page_->WritingWorkbook());
    auto* bar = Find<QProgressBar>("ExcelProgressBar");
    auto* cancel = Find<QPushButton>("CancelWorkbook");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    // The bar moves while the rest of the page stays usable.
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }, 20000));
    EXPECT_TRUE(Find<QListWidget>("ContinueList")->isEnabled());
    // Cancel is clicked only after the bar has moved, so the worker is known to be in the middle
    // of the write.
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilWritten());
    EXPECT_EQ(Feedback(), QStringLiteral("Creating the spreadsheet was cancelled; ") + path +
                              QStringLiteral(" was not changed."));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier workbook"));
    // Only the earlier file remains, with no partial workbook beside it.
    EXPECT_EQ(DirEntries(), QStringList{QStringLiteral("big.xlsx")});
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(WorkbookEntryTest, ClosingThePageWhileWriting_StopsTheWorker) {
    FillLargeNetwork(State());
    pdfFiles_->answers = {InDir(QStringLiteral("big.xlsx"))};
    ChooseWorkbookEntry();
    ASSERT_TRUE(page_->WritingWorkbook());
    // Closing the page while the worker runs must stop it before anything is written. Neither
    // "big.xlsx" nor any partial file may appear.
    App().Close(PageId::TestPerceptron);
    Settle();
    EXPECT_FALSE(IsOpen(PageId::TestPerceptron));
    EXPECT_TRUE(DirEntries().isEmpty());
}

} // namespace
} // namespace talverwick::testing
