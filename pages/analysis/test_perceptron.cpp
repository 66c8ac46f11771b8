/*
 * Offers two lists of next steps for the trained network: ways to examine it and ways to go on
 * training. A left double click on a list's viewport, or Enter or Space on the list, reaches
 * eventFilter, which calls TestListChosen or ContinueListChosen. These set flags in the shared
 * NetworkState and open or close pages through TrainerApp. The spreadsheet entry copies the state
 * into a WorkbookJob that a QThread writes while a 50 ms timer copies its progress to the bar.
 * WorkbookFinished reports the outcome, and the destructor stops and waits for a thread still
 * running.
 */
#include "test_perceptron.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>

#include <atomic>

#include "control_help.h"
#include "desktop_seams.h"
#include "form_frame.h"
#include "network_files.h"
#include "page_parts.h"
#include "product.h"
#include "report_clock.h"
#include "save_folder.h"
#include "twips.h"
#include "workbook_writer.h"

namespace talverwick {
namespace {

// Design places (twips) of the page's column of controls.
constexpr int kLeft = 720;
constexpr int kWidth = 9555;
// Height of one entry of the first list; the controls beneath it move down with each entry
// past the first three.

// The first list's entries: the examining pages, the network view and the workbook, then
// saving the network, which stays last.
enum TestEntry { kProbe = 0, kSaveSummary = 1, kPlotSse = 2, kShowNetwork = 3, kWorkbook = 4 };
// The save entry is the last one, however many entries there are, so TestListChosen checks for it
// before its switch over TestEntry.
constexpr int kSaveNetworkEntry = TestPerceptron::kExamineEntries - 1;
// Controls below the first list move down as it grows.
constexpr int kBelow = TestPerceptron::kListGrowth;

// Used both as the list entry and as the save dialog's caption.
const QString kWorkbookEntry = QStringLiteral("Create An Excel Spreadsheet Of The Results");
// Progress is shown in thousandths.
constexpr int kProgressSteps = 1000;
// Indices follow the order of ContinueList's entries in CreateContinueList.
enum ContinueEntry { kResetWeights = 0, kKeepWeights = 1, kNewProblem = 2, kTestNewProblem = 3 };

const QString kNothingSelected = QStringLiteral("No method for continuing has been selected!");

// Draws a frame two pixels wide around the current entry while its list has the keyboard
// focus, whatever the style does with focus, so the entry Enter and Space act on is plain to
// see: in the highlight colour, or in the highlighted-text colour on a selected entry.
class CurrentEntryFrame final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base item is painted first so that the frame lies on top of it.
        QStyledItemDelegate::paint(painter, option, index);
        if (!option.state.testFlag(QStyle::State_HasFocus)) {
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight),
                 kFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        // Saving and restoring keeps this pen and the empty brush from carrying into the next
        // entry's painting.
        painter->save();
        // With antialiasing off, the frame's edges fall on whole pixels.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The two-pixel pen is centred on the rectangle's edge, so insetting by half its width,
        // 1.0, keeps the whole stroke inside the entry.
        const qreal inset = kFrameWidth / 2.0;
        painter->drawRect(QRectF(option.rect).adjusted(inset, inset, -inset, -inset));
        painter->restore();
    }

    static constexpr int kFrameWidth = 2;
};

// The selected entry's index, or -1.
int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // The lists allow single selection only, so the first selected item is the only one.
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Enter, the keypad's Enter and Space choose the current entry, as a double click does.
bool IsChoosingKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"TestList",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "Ways to examine the trained network. Double-click one, or select it and press Enter.")},
    {"ContinueList",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Ways to go on training. Double-click one, or select it and press Enter.")},
    {"Command2", QT_TRANSLATE_NOOP("ControlHelp", "Ends the program.")},
    {"CancelWorkbook",
     QT_TRANSLATE_NOOP("ControlHelp", "Stops writing the spreadsheet. Nothing is left behind and "
                                      "an earlier file of that name is kept.")},
    {"FeedBackLabel",
     QT_TRANSLATE_NOOP("ControlHelp", "Names the spreadsheet file written, or the path and the "
                                      "reason when it could not be written.")},
};

} // namespace

TestPerceptron::TestPerceptron(TrainerApp& app) : TrainerPage(app, kFrame) {
    // Cleared on reaching this page; KeepWeightsAndContinue sets it back to 1.
    App().State().RecomputeOnActivate = 0;
    setWindowTitle(QStringLiteral("Testing The Perceptron -- Orvane Neural Network Code"));
    setFont(ArialFont(10));
    CreateExamineList();
    CreateContinueList();
    CreateExitAndFeedback();
    SetTabOrder();
    // These two controls are shown only while a spreadsheet is being written: CreateWorkbook shows
    // them and WorkbookFinished hides them.
    ExcelProgressBar->hide();
    CancelWorkbook->hide();
    Frame().ApplyLoadRule();
    TestList->setFocus();
    ApplyHelp(this, kHelp);
}

// What the worker thread and the page share: the network as it stood when the user asked,
// the stop request, the progress so far and, once the thread ends, the outcome.
struct TestPerceptron::WorkbookJob {
    NetworkState Snapshot;
    std::string Path;
    std::string WrittenAt;
    std::atomic<bool> Stop{false};
    std::atomic<int> Progress{0}; // thousandths
    WorkbookResult Result;
};

TestPerceptron::~TestPerceptron() {
    // A writer still running is asked to stop and waited for, so the thread does not outlive the
    // page.
    if (workbookThread_ != nullptr) {
        workbookJob_->Stop = true;
        workbookThread_->wait();
        delete workbookThread_;
    }
}

// True from the moment CreateWorkbook creates a thread until WorkbookFinished clears the pointer.
bool TestPerceptron::WritingWorkbook() const {
    return workbookThread_ != nullptr;
}

void TestPerceptron::CreateExamineList() {
    Label5 = MakeLabel(this, "Label5",
                       QStringLiteral("Choose A Method For Examining Network Performance By "
                                      "Double-Clicking One Of The List Items Below:"),
                       kLeft, 360, kWidth, 600);
    Label5->setFont(ArialFont(12, true));
    TestList = CreateList("TestList",
                          {QStringLiteral("Probe Network Responses To Selected Patterns"),
                           QStringLiteral("Save Summary As A Text File"),
                           QStringLiteral("Plot SSE By Sweeps"),
                           QStringLiteral("Show The Network And Its Decision Regions"),
                           kWorkbookEntry, QStringLiteral("Save The Trained Network")},
                          1020, TestPerceptron::kExamineEntries * kEntryHeight);
    TestList->setAccessibleName(QStringLiteral("Methods for examining network performance"));
    Label5->setBuddy(TestList);
}

void TestPerceptron::CreateContinueList() {
    // Adding kBelow moves every control under the first list down by that list's growth.
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Or...."), kLeft, 2400 + kBelow, 2000, 420);
    Label1->setFont(ArialFont(12, true));
    Label4 = MakeLabel(this, "Label4",
                       QStringLiteral("Choose A Method For Continuing Training By Double-Clicking "
                                      "One Of The List Items Below:"),
                       kLeft, 2940 + kBelow, kWidth, 600);
    Label4->setFont(ArialFont(12, true));
    ContinueList = CreateList("ContinueList",
                              {QStringLiteral("Reset Weights And Train Again"),
                               QStringLiteral("Keep Current Weights And Continue Training"),
                               QStringLiteral("Train A New Network On A New Problem"),
                               QStringLiteral("Test Current Network On A New Problem")},
                              3600 + kBelow, 1440);
    ContinueList->setAccessibleName(QStringLiteral("Methods for continuing training"));
    Label4->setBuddy(ContinueList);
}

void TestPerceptron::CreateExitAndFeedback() {
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceInTwips(line, kLeft, 5400 + kBelow, kWidth, 30);
    Command2 = MakeButton(this, "Command2", QStringLiteral("&Exit Program"), 4080, 5760 + kBelow,
                          2835, 600);
    Command2->setFont(ArialFont(12, true));
    connect(Command2, &QPushButton::clicked, this, &TestPerceptron::ExitClicked);
    FeedBackLabel = MakeLabel(this, "FeedBackLabel", QString(), kLeft, 6600 + kBelow, kWidth, 420);
    FeedBackLabel->setAccessibleName(QStringLiteral("Feedback"));
    FeedBackLabel->setWordWrap(true);
    // Selectable, so a path or an error reason can be copied.
    FeedBackLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ExcelProgressBar = new QProgressBar(this);
    ExcelProgressBar->setObjectName(QStringLiteral("ExcelProgressBar"));
    ExcelProgressBar->setAccessibleName(QStringLiteral("Progress"));
    ExcelProgressBar->setRange(0, kProgressSteps);
    constexpr int kCancelWidth = 1335;
    // The bar leaves room for the Cancel button plus a 120-twip gap: 9555 - 1335 - 120 = 8100
    // twips wide, with Cancel starting at 720 + 9555 - 1335 = 8940.
    PlaceInTwips(ExcelProgressBar, kLeft, 7140 + kBelow, kWidth - kCancelWidth - 120, 360);
    CancelWorkbook = MakeButton(this, "CancelWorkbook", QStringLiteral("&Cancel"),
                                kLeft + kWidth - kCancelWidth, 7140 + kBelow, kCancelWidth, 360);
    CancelWorkbook->setAccessibleName(QStringLiteral("Cancel the spreadsheet"));
    connect(CancelWorkbook, &QPushButton::clicked, this, &TestPerceptron::CancelWorkbookWrite);
    workbookTimer_ = new QTimer(this);
    // The progress bar is refreshed from the job every 50 ms while writing.
    workbookTimer_->setInterval(50);
    connect(workbookTimer_, &QTimer::timeout, this, &TestPerceptron::ShowWorkbookProgress);
    MakeNoticeLabel(this, kLeft, 8280 + TestPerceptron::kGrowth, kWidth, 360);
}

void TestPerceptron::SetTabOrder() {
    QWidget::setTabOrder(TestList, ContinueList);
    QWidget::setTabOrder(ContinueList, Command2);
    // CancelWorkbook stays out of the tab chain while it is hidden.
    QWidget::setTabOrder(Command2, CancelWorkbook);
}

QListWidget* TestPerceptron::CreateList(const char* name, const QStringList& entries, int top,
                                        int height) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(ArialFont(12));
    list->addItems(entries);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no editing, a double click only chooses the entry.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setItemDelegate(new CurrentEntryFrame(list));
    // The list's own double click (also on its empty part), Enter and Space start the action.
    list->installEventFilter(this);
    // Mouse events arrive at the viewport and key events at the list itself, so both are filtered.
    list->viewport()->installEventFilter(this);
    PlaceInTwips(list, kLeft, top, kWidth, height);
    return list;
}

bool TestPerceptron::eventFilter(QObject* watched, QEvent* event) {
    QListWidget* list = nullptr;
    // Either list pointer may still be null while the page is built, because CreateList installs
    // the filter before its result is stored.
    for (QListWidget* candidate : {TestList, ContinueList}) {
        if (candidate != nullptr && (watched == candidate || watched == candidate->viewport())) {
            list = candidate;
        }
    }
    if (list == nullptr) {
        return TrainerPage::eventFilter(watched, event);
    }
    // Only a left double click on the viewport counts, including one on its empty part.
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick &&
                             watched == list->viewport() &&
                             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    // Keys count only when they reach the list itself.
    const bool key = event->type() == QEvent::KeyPress && watched == list &&
                     IsChoosingKey(static_cast<QKeyEvent*>(event)->key());
    if (!doubleClick && !key) {
        return TrainerPage::eventFilter(watched, event);
    }
    // A key acts on the current entry (the framed one), selected or not.
    if (key && list->currentRow() >= 0) {
        // Selecting the current row lets WarnIfNothingSelected and SelectedRow see it. With no
        // current row the selection is left as it is, and the warning appears if nothing is
        // selected.
        list->setCurrentRow(list->currentRow(), QItemSelectionModel::ClearAndSelect);
    }
    if (list == TestList) {
        TestListChosen();
    } else {
        ContinueListChosen();
    }
    // Returning true consumes the event, so the list does not also handle the key or double click
    // itself.
    return true;
}

// Returns true after showing the warning, which tells the caller to stop.
bool TestPerceptron::WarnIfNothingSelected(const QListWidget* list) {
    if (SelectedRow(list) >= 0) {
        return false;
    }
    App().Message(this, {MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok, ProgramTitle(),
                         kNothingSelected});
    return true;
}

void TestPerceptron::TestListChosen() {
    if (WarnIfNothingSelected(TestList)) {
        return;
    }
    if (SelectedRow(TestList) == kSaveNetworkEntry) {
        SaveNetworkChosen();
        return;
    }
    switch (SelectedRow(TestList)) {
    case kProbe:
        App().Open(PageId::ProbeNetwork);
        break;
    case kSaveSummary:
        App().Open(PageId::SaveResults);
        break;
    case kPlotSse:
        App().Open(PageId::PlotSSEdata);
        break;
    case kShowNetwork:
        // The network view has no PageId of its own and is opened through its own call.
        App().OpenNetworkView();
        break;
    case kWorkbook:
        // The spreadsheet is written from this page, which stays open.
        CreateWorkbook();
        break;
    default:
        break;
    }
}

void TestPerceptron::ContinueListChosen() {
    if (WarnIfNothingSelected(ContinueList)) {
        return;
    }
    switch (SelectedRow(ContinueList)) {
    case kResetWeights:
        ResetWeightsAndTrainAgain();
        break;
    case kKeepWeights:
        KeepWeightsAndContinue();
        break;
    case kNewProblem:
        TrainNewNetworkOnNewProblem();
        break;
    case kTestNewProblem:
        TestOnNewProblem();
        break;
    default:
        break;
    }
}

void TestPerceptron::ResetWeightsAndTrainAgain() {
    // The setup page is opened before this page closes. NewRunFlag is 1 here, whereas
    // KeepWeightsAndContinue and TestOnNewProblem set it to 0.
    App().State().NewRunFlag = 1;
    App().Open(PageId::Perceptron);
    App().Close(kId);
}

// The setup page acts on RecomputeOnActivate when it next becomes active. Should it have been
// closed meanwhile, it is opened again (keeping the network, since NewRunFlag is 0) rather
// than letting the program end with the trained network lost.
void TestPerceptron::KeepWeightsAndContinue() {
    App().State().NewRunFlag = 0;
    App().State().RecomputeOnActivate = 1;
    if (App().Find(PageId::Perceptron) == nullptr) {
        App().Open(PageId::Perceptron);
    }
    App().Close(kId);
}

// The settings of the present network may go with the student to the new file; the default
// answer is No, which starts the new file from the defaults.
void TestPerceptron::TrainNewNetworkOnNewProblem() {
    // If MayDiscardTrainedNetwork refuses, nothing changes.
    if (!MayDiscardTrainedNetwork(App(), this)) {
        return;
    }
    // Cleared first, so a No answer or an empty LastRunBoxes leaves nothing carried over from an
    // earlier choice.
    App().Carried.reset();
    const NetworkState& state = App().State();
    // The question is asked only when LastRunBoxes holds a value, because the carried settings
    // copy it.
    if (App().Setup.LastRunBoxes &&
        App().Message(this, {MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No,
                             QString::fromLatin1(kProgramTitle),
                             QStringLiteral("Keep the present settings (learning rule, rate, "
                                            "hit criterion, epochs, printouts, ending, pattern "
                                            "order and start ranges) for the new problem?")}) ==
            MessageAnswer::Yes) {
        App().Carried =
            CarriedSettings{state.LearningRule, *App().Setup.LastRunBoxes, state.RandomizeOrder,
                            WeightStartOf(state), ThresholdStartOf(state)};
    }
    App().Open(PageId::LoadFile);
    App().Close(PageId::Perceptron);
    App().Close(kId);
}

void TestPerceptron::TestOnNewProblem() {
    App().State().NewRunFlag = 0;
    // Unlike the other continuing choices, this one leaves this page open.
    App().Open(PageId::Generalize);
}

void TestPerceptron::ExitClicked() {
    if (!MayDiscardTrainedNetwork(App(), this)) {
        return;
    }
    App().Close(PageId::Perceptron);
    App().Close(kId);
}

void TestPerceptron::SaveNetworkChosen() {
    // The feedback changes only when SaveTrainedNetwork returns true; a declined or failed save
    // leaves the label as it was.
    if (SaveTrainedNetwork(App(), this)) {
        FeedBackLabel->setText(QStringLiteral("The trained network has been saved."));
    }
}

void TestPerceptron::CreateWorkbook() {
    if (WritingWorkbook()) {
        return; // the one in progress shows its own progress and outcome
    }
    const NetworkState& state = App().State();
    // The suggestion keeps the training file's name without folders or its last suffix, so
    // "xor.run.pat" gives "xor.run".
    QString name = QFileInfo(QString::fromStdString(state.TrainingFileName)).completeBaseName();
    if (name.isEmpty()) {
        name = QStringLiteral("results");
    }
    const QString suggested = QDir(ProposedSaveFolder()).filePath(name + QStringLiteral(".xlsx"));
    const std::optional<QString> chosen = App().World().pdfFiles->ChooseSaveFile(
        this, kWorkbookEntry, suggested, QStringLiteral("Excel workbooks (*.xlsx)"),
        QStringLiteral("xlsx"));
    // A dialog that returns no value or an empty path means the user chose nothing, and no job
    // starts.
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    auto job = std::make_shared<WorkbookJob>();
    // The thread works from this copy, so later changes to the app's state cannot reach it
    // mid-write.
    job->Snapshot = state;
    job->Path = QDir::toNativeSeparators(*chosen).toStdString();
    job->WrittenAt =
        App().World().clock->Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    workbookJob_ = job;
    // The lambda holds its own shared_ptr, so the job lives on after WorkbookFinished moves
    // workbookJob_ out. The hooks capture that copy by reference, which stays valid while the
    // lambda runs.
    workbookThread_ = QThread::create([job] {
        WorkbookHooks hooks;
        hooks.ShouldStop = [&job] { return job->Stop.load(); };
        hooks.Progress = [&job](double fraction) {
            // The fraction is truncated to thousandths: 0.4567 becomes 456.
            job->Progress = static_cast<int>(fraction * kProgressSteps);
        };
        job->Result = WriteWorkbook(job->Snapshot, job->Path, job->WrittenAt, hooks);
    });
    // Connected before start, so even a thread that ends at once reaches WorkbookFinished.
    connect(workbookThread_, &QThread::finished, this, &TestPerceptron::WorkbookFinished);
    FeedBackLabel->setText(QStringLiteral("Creating ") + *chosen + QStringLiteral("..."));
    ExcelProgressBar->setValue(0);
    ExcelProgressBar->show();
    CancelWorkbook->setEnabled(true);
    CancelWorkbook->show();
    workbookTimer_->start();
    workbookThread_->start();
}

void TestPerceptron::ShowWorkbookProgress() {
    if (workbookJob_) {
        // After WorkbookFinished empties the pointer, a timeout already queued does nothing.
        ExcelProgressBar->setValue(workbookJob_->Progress.load());
    }
}

void TestPerceptron::CancelWorkbookWrite() {
    if (workbookJob_) {
        workbookJob_->Stop = true;
        // This only requests a stop. The thread ends when the writer next calls ShouldStop, and
        // WorkbookFinished reports whatever outcome it returned. Disabling the button stops repeat
        // clicks.
        CancelWorkbook->setEnabled(false);
    }
}

void TestPerceptron::WorkbookFinished() {
    workbookTimer_->stop();
    // The slot runs from this thread object's own finished signal, so deleteLater waits until
    // control returns to the event loop. Clearing the pointer lets CreateWorkbook start a new job.
    workbookThread_->deleteLater();
    workbookThread_ = nullptr;
    // Moving the job out empties workbookJob_, which turns ShowWorkbookProgress and
    // CancelWorkbookWrite into no-ops; the local copy keeps the job alive while its result is
    // read.
    const std::shared_ptr<WorkbookJob> job = std::move(workbookJob_);
    const QString path = QString::fromStdString(job->Path);
    switch (job->Result.Outcome) {
    case WorkbookOutcome::Written:
        FeedBackLabel->setText(QStringLiteral("The spreadsheet was saved as ") + path);
        break;
    case WorkbookOutcome::Cancelled:
        FeedBackLabel->setText(QStringLiteral("Creating the spreadsheet was cancelled; ") + path +
                               QStringLiteral(" was not changed."));
        break;
    case WorkbookOutcome::Failed:
        FeedBackLabel->setText(QStringLiteral("The spreadsheet could not be saved: ") +
                               QString::fromStdString(job->Result.Error));
        break;
    }
    // Hiding a focused button moves focus elsewhere, so focus is handed back to TestList instead.
    const bool hadFocus = CancelWorkbook->hasFocus();
    ExcelProgressBar->hide();
    CancelWorkbook->hide();
    if (hadFocus) {
        TestList->setFocus();
    }
}

} // namespace talverwick
