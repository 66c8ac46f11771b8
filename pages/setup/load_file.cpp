/*
 * Builds the opening page, with a drive, folder and file browser on the left and four rows
 * describing a training file on the right. Buttons go on, open a saved network or exit. A
 * double-click, or OpenFile, reaches OpenNetworkFile for saved networks or ReadPath for training
 * files, chosen by extension. ReadPath loads the file into App().State() and shows its shape,
 * which reveals the Next button. GoToNextPage and a successful OpenNetworkFile both open the setup
 * page and then close this one.
 */
#include "load_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "authors_notice.h"
#include "control_help.h"
#include "file_browser.h"
#include "file_information.h"
#include "file_lists.h"
#include "form_frame.h"
#include "network_file.h"
#include "network_files.h"
#include "product.h"
#include "training_file.h"
#include "twips.h"

namespace talverwick {

namespace {

// Columns of the page, in twips: the lists on the left, the file's shape on the right.
constexpr int kListLeft = 360;
// The list column runs from 360 to 5160 twips; the information column starts 480 twips further
// right.
constexpr int kListWidth = 4800;
constexpr int kInfoLeft = 5640;
// Labels span 5640 to 7920, where the boxes begin.
constexpr int kInfoLabelWidth = 2280;
constexpr int kInfoBoxLeft = 7920;
constexpr int kInfoBoxWidth = 2400;
// 7920 + 2400 - 5640 = 4680 twips, from the left of the information column to the right edge of
// its boxes.
constexpr int kInfoWidth = kInfoBoxLeft + kInfoBoxWidth - kInfoLeft;
constexpr int kRowHeight = 345;

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"OpenNetwork",
     QT_TRANSLATE_NOOP("ControlHelp", "Opens a trained network saved earlier (.tvn) and shows the "
                                      "setup page as it was when the network was saved.")},
    {"Drive1",
     QT_TRANSLATE_NOOP("ControlHelp", "Chooses the drive or place whose folders are listed below. "
                                      "The installed examples are offered here too.")},
    {"Dir1",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Lists the folders of the chosen drive. Double-click a folder to open it.")},
    {"File1", QT_TRANSLATE_NOOP("ControlHelp",
                                "Lists the training files (.net) and saved networks (.tvn) of the "
                                "open folder. Double-click a file, or select it and press Enter, "
                                "to read it.")},
    {"NextPage",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Goes on to the page where the learning rule and the training settings are "
                       "chosen. It shows once a training file has been read.")},
    {"Command2", QT_TRANSLATE_NOOP("ControlHelp", "Ends the program.")},
    {"OutputText(0)", QT_TRANSLATE_NOOP("ControlHelp", "The name of the training file read.")},
    {"OutputText(1)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "The number of output units of the network, from the training file.")},
    {"OutputText(2)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "The number of input units of the network, from the training file.")},
    {"OutputText(3)",
     QT_TRANSLATE_NOOP("ControlHelp", "The number of patterns in the training file.")},
};

} // namespace

// Each Create step adds widgets that SetKeyboardOrder and ApplyHelp look up afterwards, so those
// two come last.
LoadFile::LoadFile(TrainerApp& app) : TrainerPage(app, kFrame) {
    setWindowTitle(QStringLiteral("Perceptron -- Load File -- Orvane Neural Net Code"));
    CreateTitles();
    CreateFileLists();
    CreateInformationRows();
    CreateButtons();
    SetKeyboardOrder();
    Frame().ApplyLoadRule();
    ApplyHelp(this, kHelp);
}

void LoadFile::CreateTitles() {
    // Keeps the list margin of 360 twips on both sides, so the titles are centred across the page.
    const int width = kFrame.ClientWidth() - 2 * kListLeft;
    Label1 = new QLabel(QStringLiteral("Orvane Perceptron Program 2003 Edition"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title = Label1->font();
    title.setPointSizeF(title.pointSizeF() * 1.4);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    // The titles sit at 240 and 840 twips, the notice at 8280 near the bottom.
    PlaceInTwips(Label1, kListLeft, 240, width, 480);
    FileLabel = new QLabel(
        QStringLiteral("Use \"Double Clicks\" To Choose The File To Train The Network"), this);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setAlignment(Qt::AlignCenter);
    PlaceInTwips(FileLabel, kListLeft, 840, width, 300);
    Label3 = new QLabel(AuthorsNotice(), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    PlaceInTwips(Label3, kListLeft, 8280, width, 300);
}

void LoadFile::CreateFileLists() {
    // One filter lists both kinds of file; ReadFile tells them apart by extension.
    auto* browser = new FileBrowser(App(), this,
                                    {"Drive1", "Dir1", "File1", "*.net *.tvn",
                                     "Training files and saved networks", kListLeft, kListWidth,
                                     1440, 360, 1920, 2880, 4920, 3120});
    Drive1 = browser->Drive();
    Dir1 = browser->Dir();
    File1 = browser->Files();
    // The examples entry is added only when the application has such a folder, and it is shown
    // with native separators.
    if (!App().ExamplesFolder.isEmpty()) {
        Drive1->AddFolderEntry(
            QStringLiteral("Examples (%1)").arg(QDir::toNativeSeparators(App().ExamplesFolder)),
            App().ExamplesFolder);
    }
    // The list passes only the file's name; ReadFile joins it to the list's folder.
    connect(File1, &FileList::FileDoubleClicked, this, &LoadFile::ReadFile);
}

void LoadFile::CreateInformationRows() {
    CreateFileInformation(this, QStringLiteral("Training File Information"),
                          {kInfoLeft, 1440, kInfoWidth, 1920, kInfoLabelWidth, kInfoBoxLeft,
                           kInfoBoxWidth, kRowHeight},
                          Label8, OutputText);
    for (QLineEdit* box : OutputText) {
        box->setFocusPolicy(Qt::ClickFocus); // shown for reading, left out of the tab order
    }
}

void LoadFile::CreateButtons() {
    NextPage = new QPushButton(QStringLiteral("&Go To Next Page To Set Training Parameters"), this);
    NextPage->setObjectName(QStringLiteral("NextPage"));
    PlaceInTwips(NextPage, kInfoLeft, 4080, kInfoWidth, 600);
    // Hidden until ShowShape runs after a successful read, so the setup page cannot be reached
    // before a training file is loaded.
    NextPage->hide();
    OpenNetwork = new QPushButton(QStringLiteral("&Open A Saved Network\u2026"), this);
    OpenNetwork->setObjectName(QStringLiteral("OpenNetwork"));
    PlaceInTwips(OpenNetwork, kInfoLeft, 6600, kInfoWidth, 600);
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Exit lines up with the information boxes instead of spanning the whole column.
    PlaceInTwips(Command2, kInfoBoxLeft, 7440, kInfoBoxWidth, 600);
    for (QPushButton* button : {NextPage, OpenNetwork, Command2}) {
        button->setAutoDefault(true); // Enter presses the button that has the focus
    }
    connect(NextPage, &QPushButton::clicked, this, &LoadFile::GoToNextPage);
    connect(OpenNetwork, &QPushButton::clicked, this, &LoadFile::ChooseNetworkFile);
    // Exits only when MayDiscardTrainedNetwork returns true; otherwise the page stays open.
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (MayDiscardTrainedNetwork(App(), this)) {
            App().ExitProgram();
        }
    });
}

void LoadFile::SetKeyboardOrder() {
    // Tab runs from the drive list through the folder and file lists to the three buttons; the
    // file list takes the first focus.
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, NextPage);
    setTabOrder(NextPage, OpenNetwork);
    setTabOrder(OpenNetwork, Command2);
    File1->setFocus();
}

void LoadFile::OpenFile(const QString& path) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    // The lists move only when the folder can be shown; the file is read in either case, from its
    // absolute path.
    if (Dir1->SetPath(folder)) {
        Drive1->SetDriveOf(Dir1->Path());
        File1->SelectFile(file.fileName());
    }
    // Case-insensitive, so a name ending in upper-case letters is still opened as a network.
    if (file.fileName().endsWith(QString::fromLatin1(kNetworkFileExtension), Qt::CaseInsensitive)) {
        OpenNetworkFile(file.absoluteFilePath());
        return;
    }
    ReadPath(file.absoluteFilePath(), file.fileName());
}

void LoadFile::ReadFile(const QString& name) {
    // The list's folder and the name are joined with '/', which Qt accepts as a separator on every
    // platform.
    const QString path = File1->Path() + QChar('/') + name;
    if (name.endsWith(QString::fromLatin1(kNetworkFileExtension), Qt::CaseInsensitive)) {
        OpenNetworkFile(path);
        return;
    }
    ReadPath(path, name);
}

void LoadFile::ChooseNetworkFile() {
    if (const std::optional<QString> path =
            App().World().networkFiles->ChooseFileToOpen(this, File1->Path())) {
        OpenNetworkFile(*path);
    }
}

void LoadFile::OpenNetworkFile(const QString& path) {
    // A returned text is the reason the file was refused; it is shown, and the method returns
    // before any page is opened or closed.
    if (const std::optional<QString> problem = OpenSavedNetwork(App(), path)) {
        MessageRequest request;
        request.icon = MessageIcon::Exclamation;
        request.title = QString::fromLatin1(kProgramTitle);
        request.text = *problem;
        App().Message(this, request);
        return;
    }
    App().Close(PageId::Perceptron); // a setup page of an earlier network goes with it
    App().Open(PageId::Perceptron);
    // This page closes last, after the setup page has been opened for the new network.
    App().ClosePage(this);
}

// Reads the file at `path`, called `name` on the page. A refused file leaves the training set,
// its name and the rows describing it as they were.
void LoadFile::ReadPath(const QString& path, const QString& name) {
    if (const std::optional<ReadError> error =
            ReadTrainingFile(App().State(), QFile::encodeName(path).toStdString())) {
        MessageRequest request;
        request.icon = MessageIcon::Exclamation;
        request.title = QString::fromLatin1(kProgramTitle);
        request.text = QString::fromStdString(error->Message);
        App().Message(this, request);
        return;
    }
    // Only after a successful read is the name recorded, the change announced and the analysis
    // pages closed.
    App().State().TrainingFileName = name.toStdString();
    App().NoteNetworkChange();
    App().CloseAnalysisPages();
    ShowShape();
}

void LoadFile::ShowShape() {
    const NetworkState& state = App().State();
    // The rows get the file name, the outputs, the inputs and the pattern count, in that order.
    ShowFileInformation(Label8, OutputText, QString::fromStdString(state.TrainingFileName),
                        state.NumOutputs, state.NumInputs, state.NumPatterns);
    // From the first successful read on, the Next button stays visible.
    NextPage->show();
}

void LoadFile::GoToNextPage() {
    // NewRunFlag 1 makes the setup page's PutDefaultsInPlace allocate a fresh network, reset
    // App().Setup and start from the default settings.
    App().State().NewRunFlag = 1;
    App().Open(PageId::Perceptron);
    App().ClosePage(this);
}

} // namespace talverwick
