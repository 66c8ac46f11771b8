/*
 * Runs the page that saves the results report as a text file. The chosen path lives in the app
 * state's ResultsFileName. Picking a listed file sets it, and naming a new file clears it and then
 * sets it. The save button reads it. Saving checks that the network fits the training set and asks
 * before overwriting. It then builds the report from the ticked boxes and writes it through
 * SaveBytes, atomically when the folder allows and in place otherwise. The file-name label doubles
 * as a status line, red while saving and green once saved. The file list is then refreshed with
 * its signals blocked, so the status is not overwritten.
 */
#include "save_results.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "control_help.h"
#include "file_browser.h"
#include "file_lists.h"
#include "form_frame.h"
#include "page_parts.h"
#include "save_folder.h"
#include "twips.h"

namespace talverwick {
namespace {

// Page coordinates in twips: both columns are 4800 wide, and the right one starts 420 twips past
// the left one's edge.
constexpr int kLeftColumn = 240;
constexpr int kRightColumn = 5460;
constexpr int kColumnWidth = 4800;

// Captions of the section boxes by index, with their access keys.
const std::array<QString, kReportSectionCount> kSectionCaptions{
    QStringLiteral("&Input Patterns"),
    QStringLiteral("&General Information (Training info etc.)"),
    QStringLiteral("Network &Responses"),
    QStringLiteral("Network &Errors"),
    QStringLiteral("Connection &Weights"),
    QStringLiteral("&Output Patterns"),
    QStringLiteral("Network SSE &As A Function Of Sweeps"),
};

const QColor kSavingRed(255, 0, 0);
const QColor kSavedGreen(0, 255, 0);

// A typed name must name one entry of the chosen folder: no folder separators, not "." or "..".
bool IsSingleName(const QString& name) {
    // "report.txt" passes. "../x", "a\\b", ".", ".." and the empty string are refused, as is any
    // name containing a NUL character.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

// ".txt" is added unless the name's last four characters are exactly ".txt".
QString WithTxtEnding(const QString& name) {
    // The test is case-sensitive: "results" becomes "results.txt", while "results.TXT" becomes
    // "results.TXT.txt".
    return name.right(4) == QStringLiteral(".txt") ? name : name + QStringLiteral(".txt");
}

// Why a report could not be saved, and whether the file of that name may now be incomplete.
struct SaveFailure {
    QString reason;
    bool mayBeIncomplete = false;
};

// Writes `bytes` through `file`, opened already; the failure when there is one.
std::optional<SaveFailure> WriteAndCommit(QSaveFile& file, const QByteArray& bytes, bool inPlace) {
    // errno is cleared first, so a non-zero value afterwards can only come from this write.
    errno = 0;
    const qint64 written = file.write(bytes);
    // errno is copied at once, before the error checks below can change it.
    const int writeError = errno;
    if (written != bytes.size()) {
        // A short write (the disk filled up part way) leaves the device's error unset; the
        // system's reason is then in errno.
        const QString reason = file.error() == QFileDevice::NoError && writeError != 0
                                   ? QString::fromLocal8Bit(std::strerror(writeError))
                                   : file.errorString();
        // The unfinished write is cancelled, so commit is never called on a short write. In place,
        // bytes already written stay in the file, which `inPlace` records.
        file.cancelWriting();
        return SaveFailure{reason, inPlace};
    }
    // commit is what moves the finished file into place; its failure is reported with the device's
    // own reason.
    if (!file.commit()) {
        return SaveFailure{file.errorString(), inPlace};
    }
    return std::nullopt;
}

// Writes `bytes` into `path` atomically: an earlier file of that name stays as it was unless
// the new one is complete. The atomic write needs a temporary file beside the report; where the
// folder refuses new files but the earlier report itself may be written, the report is
// written in place instead, and a failure part way may then leave that file incomplete.
std::optional<SaveFailure> SaveBytes(const QString& path, const QByteArray& bytes) {
    // The ordinary atomic attempt comes first.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        return WriteAndCommit(file, bytes, false);
    }
    // The first attempt's reason is kept, so the user learns why the atomic write failed even when
    // the in-place attempt then fails too.
    const QString reason = file.errorString();
    // Falling back only makes sense over an existing regular file; a new name, or a path that
    // names a folder, fails here.
    if (!QFileInfo(path).isFile()) {
        return SaveFailure{reason, false};
    }
    QSaveFile inPlace(path);
    // With the direct-write fallback, QSaveFile writes straight into the target when it cannot
    // make its temporary file.
    inPlace.setDirectWriteFallback(true);
    if (!inPlace.open(QIODevice::WriteOnly)) {
        return SaveFailure{reason, false}; // nothing was written
    }
    return WriteAndCommit(inPlace, bytes, true);
}

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"Check1(0)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Writes the input patterns of the training file into the report.")},
    {"Check1(1)",
     QT_TRANSLATE_NOOP("ControlHelp", "Writes the training settings into the report: rule, rate, "
                                      "epochs, start ranges and pattern order.")},
    {"Check1(2)",
     QT_TRANSLATE_NOOP("ControlHelp", "Writes each pattern's output activations into the report.")},
    {"Check1(3)",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "Writes the total sum of squared error and each pattern's errors into the report.")},
    {"Check1(4)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Writes the unit types, thresholds and weights into the report.")},
    {"Check1(5)",
     QT_TRANSLATE_NOOP("ControlHelp", "Writes the desired output patterns into the report.")},
    {"Check1(6)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Writes the history of the total sum of squared error into the report.")},
    {"Drive1",
     QT_TRANSLATE_NOOP("ControlHelp", "Chooses the drive or place where the report is saved.")},
    {"Dir1",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "Lists the folders of the chosen drive. Double-click a folder to save the report there.")},
    {"File1",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "Lists the text files of the open folder. Click one to write the report over it.")},
    {"FileButton", QT_TRANSLATE_NOOP("ControlHelp",
                                     "Asks for the name of a new report file in the open folder.")},
    {"DirButton",
     QT_TRANSLATE_NOOP("ControlHelp", "Asks for the name of a new folder and opens it.")},
    {"SaveFile",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Saves the report with the ticked sections under the chosen name.")},
    {"Command2", QT_TRANSLATE_NOOP("ControlHelp", "Closes this page.")},
};

} // namespace

// The controls are built before the tab order and help are applied to them; focus starts on the
// file list.
SaveResults::SaveResults(TrainerApp& app) : TrainerPage(app, kFrame) {
    setWindowTitle(QStringLiteral("Save Results To A Text File -- Orvane Neural Network Code"));
    CreateHeadings();
    CreateFileLists();
    CreateNameButtons();
    CreateSectionBoxes();
    CreateSaveButtons();
    SetTabOrder();
    Frame().ApplyLoadRule();
    File1->setFocus();
    ApplyHelp(this, kHelp);
}

// Box k is built in index order, so entry k matches the ReportSection whose value is k.
ReportSections SaveResults::ChosenSections() const {
    ReportSections sections{};
    for (std::size_t k = 0; k < sections.size(); ++k) {
        sections[k] = Check1[k]->isChecked();
    }
    return sections;
}

void SaveResults::CreateHeadings() {
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Orvane Perceptron Program 2003 Edition"),
                       kLeftColumn, 120, 10020, 480);
    Label1->setFont(ArialFont(14, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Choose The Name Of The File To Be Saved"),
                       kLeftColumn, 720, kColumnWidth, 300);
    PropertyLabel = MakeLabel(this, "PropertyLabel",
                              QStringLiteral("Choose The Properties To Save In The File"),
                              kRightColumn, 720, kColumnWidth, 300);
    for (QLabel* heading : {Label2, PropertyLabel}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    MakeNoticeLabel(this, kLeftColumn, 8280, 10020, 360);
}

void SaveResults::CreateFileLists() {
    // The browser starts in ProposedSaveFolder() and lists only "*.txt" files. Its three controls
    // are kept as members for the tab order and the handlers.
    auto* browser = new FileBrowser(App(), this,
                                    {"Drive1", "Dir1", "File1", "*.txt", "Text files", kLeftColumn,
                                     kColumnWidth, 1080, 360, 1500, 2640, 4260, 2280},
                                    ProposedSaveFolder());
    Drive1 = browser->Drive();
    Dir1 = browser->Dir();
    File1 = browser->Files();
    // A click, or choosing with the keyboard, picks the file.
    connect(File1, &FileList::FileClicked, this, &SaveResults::ChooseListedFile);
    connect(File1, &FileList::itemSelectionChanged, this, &SaveResults::ChooseListedFile);
}

void SaveResults::CreateNameButtons() {
    FileButton = MakeButton(this, "FileButton", QStringLiteral("Create A New &Filename"),
                            kLeftColumn, 6660, 2340, 480);
    DirButton = MakeButton(this, "DirButton", QStringLiteral("Create A New &Directory"), 2700, 6660,
                           2340, 480);
    connect(FileButton, &QPushButton::clicked, this, &SaveResults::NameNewFile);
    connect(DirButton, &QPushButton::clicked, this, &SaveResults::CreateNewFolder);
    FileLabel = MakeLabel(this, "FileLabel", QStringLiteral("Name Of File To Be Saved:"),
                          kLeftColumn, 7260, kColumnWidth, 300);
    // This label shows the chosen name, and later the saving status, in place of that name.
    FileNameLabel =
        MakeLabel(this, "FileNameLabel", QString(), kLeftColumn, 7560, kColumnWidth, 420);
    FileNameLabel->setAccessibleName(QStringLiteral("Name of file to be saved"));
    FileNameLabel->setFrameShape(QFrame::Panel);
    FileNameLabel->setFrameShadow(QFrame::Sunken);
    FileNameLabel->setWordWrap(false);
    // Automatic background fill makes the label paint its Window colour, which ShowFileName uses
    // for red and green.
    FileNameLabel->setAutoFillBackground(true);
    FileLabel->setBuddy(FileButton);
}

void SaveResults::CreateSectionBoxes() {
    const ReportSections checked = kDefaultReportSections;
    for (std::size_t k = 0; k < Check1.size(); ++k) {
        auto* box = new QCheckBox(kSectionCaptions[k], this);
        // These names match the "Check1(0)" to "Check1(6)" keys of kHelp.
        box->setObjectName(IndexedName("Check1", static_cast<int>(k)));
        box->setAccessibleName(PlainCaption(kSectionCaptions[k]));
        box->setChecked(checked[k]);
        // Each box sits 420 twips below the one before, from 1140 down to 1140 + 6 × 420 = 3660.
        PlaceInTwips(box, kRightColumn, 1140 + static_cast<int>(k) * 420, kColumnWidth, 360);
        Check1[k] = box;
    }
}

void SaveResults::CreateSaveButtons() {
    SaveFile = MakeButton(this, "SaveFile", QStringLiteral("&Save The File"), kRightColumn, 6660,
                          2340, 480);
    Command2 = MakeButton(this, "Command2", QStringLiteral("&Close"), 7920, 6660, 2340, 480);
    connect(SaveFile, &QPushButton::clicked, this, &SaveResults::SaveFileClicked);
    connect(Command2, &QPushButton::clicked, this, [this] { App().Close(kId); });
}

void SaveResults::SetTabOrder() {
    QWidget* order[] = {Drive1,    Dir1,      File1,     FileButton, DirButton,
                        Check1[0], Check1[1], Check1[2], Check1[3],  Check1[4],
                        Check1[5], Check1[6], SaveFile,  Command2};
    // Each widget is linked to the next one, giving the whole order from Drive1 to Command2.
    for (std::size_t k = 1; k < std::size(order); ++k) {
        QWidget::setTabOrder(order[k - 1], order[k]);
    }
}

void SaveResults::ChooseListedFile() {
    const QString name = File1->FileName();
    // An empty name, such as when the selection is cleared, leaves the chosen path as it was.
    if (name.isEmpty()) {
        return;
    }
    FileNameLabel->setText(name);
    App().State().ResultsFileName = QDir(File1->Path()).filePath(name).toStdString();
}

void SaveResults::NameNewFile() {
    const std::optional<QString> typed = App().World().inputs->Ask(
        this, QStringLiteral("Enter name of file to save:"), QStringLiteral("Name File"));
    // The path is cleared before the answer is checked, so a cancelled or refused name leaves
    // nothing to save, and the save button then does nothing.
    App().State().ResultsFileName.clear();
    if (!typed || typed->isEmpty()) {
        return;
    }
    if (!IsSingleName(*typed)) {
        refuse(QStringLiteral("\"%1\" is not a file name: type a name without a folder "
                              "(no \"/\" or \"\\\", and not \".\" or \"..\").")
                   .arg(*typed));
        return;
    }
    // The name joins the folder the file list shows, as in ChooseListedFile.
    const QString name = WithTxtEnding(*typed);
    FileNameLabel->setText(name);
    App().State().ResultsFileName = QDir(File1->Path()).filePath(name).toStdString();
}

void SaveResults::CreateNewFolder() {
    const std::optional<QString> typed = App().World().inputs->Ask(
        this, QStringLiteral("Enter name of directory:"), QStringLiteral("Create Directory"));
    if (!typed || typed->isEmpty()) {
        return;
    }
    if (!IsSingleName(*typed)) {
        refuse(QStringLiteral("\"%1\" is not a folder name: type a name without a folder "
                              "(no \"/\" or \"\\\", and not \".\" or \"..\").")
                   .arg(*typed));
        return;
    }
    const QString path = QDir(File1->Path()).filePath(*typed);
    std::error_code error;
    // The path goes through the local 8-bit file-name encoding. The error_code overload reports
    // failure without throwing. An already existing folder sets no error and is simply opened.
    std::filesystem::create_directory(QFile::encodeName(path).toStdString(), error);
    if (error) {
        refuse(QStringLiteral("The folder \"%1\" could not be created: %2.")
                   .arg(QDir::toNativeSeparators(path), QString::fromStdString(error.message())));
        return;
    }
    // The new folder becomes the process's current folder and the browser's folder, so the file
    // list then shows its contents.
    QDir::setCurrent(path);
    Dir1->SetPath(path);
}

void SaveResults::SaveFileClicked() {
    const QString path = QString::fromStdString(App().State().ResultsFileName);
    // With no chosen path the click is ignored, with no message.
    if (path.isEmpty()) {
        return;
    }
    // WriteReport would refuse the same state; checking here gives the user a message before
    // anything is asked or shown.
    if (!App().State().NetworkMatchesTrainingSet()) {
        refuse(QStringLiteral("The training set has changed since the network was trained, so "
                              "there is no report to save.\rTrain the network on it first."));
        return;
    }
    const QFileInfo existing(path);
    // Only an existing entry that is not a folder asks first. A folder path goes on to SaveBytes,
    // which fails with the system's reason.
    if (existing.exists() && !existing.isDir() && !ConfirmOverwrite()) {
        return;
    }
    WriteReportTo(path);
}

bool SaveResults::ConfirmOverwrite() {
    const MessageAnswer answer =
        App().Message(this, {MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No,
                             QStringLiteral("Pre-existing Filename"),
                             QStringLiteral("File already exists -- overwrite it?")});
    // No is the default answer, so closing or dismissing the question leaves the file alone.
    return answer == MessageAnswer::Yes;
}

// The statistics are recomputed and the whole report built before the file is touched; the
// file then appears complete or not at all, unless it has to be written in place (SaveBytes).
void SaveResults::WriteReportTo(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    ShowFileName(name + QStringLiteral(" being saved..."), kSavingRed);
    // repaint paints the red status at once, because building and writing the report holds the
    // event loop until this method returns.
    FileNameLabel->repaint();
    const std::optional<QByteArray> report =
        WriteReport(App().State(), ChosenSections(), *App().World().clock);
    const std::optional<SaveFailure> failure =
        report ? SaveBytes(path, *report)
               : SaveFailure{QStringLiteral("the report could not be made"), false};
    if (failure) {
        // The invalid QColor restores the ordinary background along with the plain name.
        ShowFileName(name, QColor());
        QString text = QStringLiteral("The report could not be saved as \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(path), failure->reason);
        if (failure->mayBeIncomplete) {
            text += QStringLiteral("\rThe file was being written in place and may be incomplete.");
        }
        refuse(text);
        return;
    }
    ShowFileName(name + QStringLiteral(" has been saved!"), kSavedGreen);
    ListWrittenFile(path);
}

// An invalid colour gives the label its ordinary background back.
void SaveResults::ShowFileName(const QString& caption, const QColor& background) {
    FileNameLabel->setText(caption);
    FileNameLabel->setAccessibleName(caption);
    QPalette palette = FileNameLabel->palette();
    palette.setColor(QPalette::Window,
                     background.isValid() ? background : this->palette().color(QPalette::Window));
    FileNameLabel->setPalette(palette);
}

// The file list shows the new file, selected, when it was written into the listed folder.
void SaveResults::ListWrittenFile(const QString& path) {
    const QFileInfo written(path);
    // Refresh and SelectFile would otherwise fire itemSelectionChanged into ChooseListedFile,
    // replacing the "has been saved!" status with the plain name.
    const QSignalBlocker blocker(File1);
    File1->Refresh();
    // The new file is selected only when it went into the folder being listed; otherwise the list
    // is just refreshed.
    if (QDir(written.absolutePath()) == QDir(File1->Path())) {
        File1->SelectFile(written.fileName());
    }
}

// Every refusal on this page is one exclamation message with a single Ok button, under the program
// title.
void SaveResults::refuse(const QString& text) {
    App().Message(this, {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok,
                         ProgramTitle(), text});
}

} // namespace talverwick
