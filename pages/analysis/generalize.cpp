/*
 * Lets the user pick another training file for the network just trained. Double-clicking a file in
 * the browser reads only its header, shows its outputs, inputs and pattern count, and stores in
 * App().NewFileShapeMismatch whether that shape differs from the allocated network. The read
 * button refuses while that flag is set. It then re-reads the selected file's header and, only on
 * a match, reads the whole file into the shared NetworkState, records its name, zeroes NewRunFlag
 * and EpochCount, reports the change and closes the page. The weights are not touched here.
 */
#include "generalize.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "control_help.h"
#include "file_browser.h"
#include "file_information.h"
#include "file_lists.h"
#include "form_frame.h"
#include "page_parts.h"
#include "twips.h"

namespace talverwick {
namespace {

// Left edge and width of the file-list column, and left edge of the information column, in the
// units of the other places given to MakeLabel.
constexpr int kListLeft = 240;
constexpr int kListWidth = 4800;
constexpr int kInfoLeft = 5520;

const QString kShapeMismatch =
    QStringLiteral("New file does not have the same number of inputs or outputs as the old!");
const QString kNoFileSelected = QStringLiteral("No file name has been selected!");
const QString kRefusedShape = QStringLiteral(
    "New file not input because it does not have the same number of inputs or outputs as the old!");

// Turns the path into the local 8-bit file-name encoding, so the std::string readers open the same
// file the Qt browser listed.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"Drive2", QT_TRANSLATE_NOOP("ControlHelp",
                                 "Chooses the drive or place whose folders are listed below.")},
    {"Dir2",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Lists the folders of the chosen drive. Double-click a folder to open it.")},
    {"File2", QT_TRANSLATE_NOOP("ControlHelp", "Lists the training files (.net) of the open "
                                               "folder. Double-click a file to see its shape.")},
    {"ReadNewFile",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Reads the chosen file as the new problem for the trained network. Its "
                       "numbers of inputs and outputs must equal those of the network.")},
    {"Command2", QT_TRANSLATE_NOOP("ControlHelp", "Closes this page without reading a new file.")},
    {"OutputText(0)", QT_TRANSLATE_NOOP("ControlHelp", "The name of the file chosen.")},
    {"OutputText(1)",
     QT_TRANSLATE_NOOP("ControlHelp", "The number of output units the chosen file asks for.")},
    {"OutputText(2)",
     QT_TRANSLATE_NOOP("ControlHelp", "The number of input units the chosen file asks for.")},
    {"OutputText(3)",
     QT_TRANSLATE_NOOP("ControlHelp", "The number of patterns in the chosen file.")},
};

} // namespace

// The order matters. CreateFileLists and CreateInformationBoxes fill File2 and OutputText before
// SetTabOrder chains them and before File2 takes the focus. ApplyHelp runs last so that every
// control named in kHelp already exists.
Generalize::Generalize(TrainerApp& app) : TrainerPage(app, kFrame) {
    setWindowTitle(QStringLiteral("Perceptron -- Load A Different File To Test Generalization"));
    CreateExplanations();
    CreateFileLists();
    CreateInformationBoxes();
    CreateButtons();
    SetTabOrder();
    Frame().ApplyLoadRule();
    File2->setFocus();
    ApplyHelp(this, kHelp);
}

void Generalize::CreateExplanations() {
    Label1 = MakeLabel(
        this, "Label1",
        QStringLiteral(
            "This form can be used to read in a new file that can be presented to the network "
            "that has just been trained.  Generalization can be tested by choosing a file here, "
            "and then going back to the \"TestPerceptron\" form to see how the network responds "
            "to the new patterns.  The effect of previous learning on new learning can be "
            "explored by choosing a file here, and then returning to the \"Perceptron\" form "
            "without resetting the weights.  You can then continue training the network using "
            "the new set of patterns."),
        kListLeft, 240, 10260, 1320);
    Label2 = MakeLabel(
        this, "Label2",
        QStringLiteral("If you load a file from this form, then it will replace the file that you "
                       "have used to train the perceptron.  So make sure that you are finished "
                       "exploring how the perceptron handles the current file before you load a "
                       "file from this form!"),
        kInfoLeft, 5520, 4980, 1320);
    // The bold font is copied from Label2's own font and is then reused for FileLabel, so both
    // bold labels share one base font.
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    FileLabel =
        MakeLabel(this, "FileLabel",
                  QStringLiteral(
                      "Use \"Double Clicks\" To Choose A New File For Testing The Current Network"),
                  kListLeft, 1680, kListWidth, 480);
    FileLabel->setFont(bold);
}

void Generalize::CreateFileLists() {
    // The drive, folder and file lists come from one browser that lists only "*.net" files. The
    // page keeps its three lists under their own names for the tab order and the handlers.
    auto* browser = new FileBrowser(App(), this,
                                    {"Drive2", "Dir2", "File2", "*.net", "Training files",
                                     kListLeft, kListWidth, 2280, 360, 2700, 2640, 5460, 2640});
    Drive2 = browser->Drive();
    Dir2 = browser->Dir();
    File2 = browser->Files();
    // Only a double click runs the header check. A single click selects a file without checking
    // it, which is why ReadNewFileClicked checks again.
    connect(File2, &FileList::FileDoubleClicked, this, &Generalize::CheckFile);
}

void Generalize::CreateInformationBoxes() {
    // Fills Label8 (five labels) and OutputText (four boxes), which ShowNewFileInformation later
    // writes the header values into.
    CreateFileInformation(this, QStringLiteral("File Information"),
                          {kInfoLeft, 2280, 4980, 2760, 2160, kInfoLeft + 2220, 2760, 360}, Label8,
                          OutputText);
}

void Generalize::CreateButtons() {
    ReadNewFile = MakeButton(this, "ReadNewFile", QStringLiteral("&Read The New File"), kInfoLeft,
                             7080, 2400, 600);
    Command2 = MakeButton(this, "Command2", QStringLiteral("E&xit This Form"), kInfoLeft + 2580,
                          7080, 2400, 600);
    connect(ReadNewFile, &QPushButton::clicked, this, &Generalize::ReadNewFileClicked);
    // Exit closes this page by its id without reading anything, so the network's current training
    // file stays in place.
    connect(Command2, &QPushButton::clicked, this, [this] { App().Close(kId); });
    MakeNoticeLabel(this, kListLeft, 8520, 10260, 360);
}

void Generalize::SetTabOrder() {
    // Each widget is chained to the one before it. The nine entries give eight setTabOrder calls,
    // running from drive to folder to files, through the four information boxes, then Read and
    // Exit.
    QWidget* order[] = {Drive2,        Dir2,          File2,       OutputText[0], OutputText[1],
                        OutputText[2], OutputText[3], ReadNewFile, Command2};
    for (std::size_t k = 1; k < std::size(order); ++k) {
        QWidget::setTabOrder(order[k - 1], order[k]);
    }
}

// The header check of a double-clicked file. Its verdict outlives the page.
void Generalize::CheckFile(const QString& name) {
    const std::optional<TrainingFileHeader> header = ReadHeader(QDir(File2->Path()).filePath(name));
    // ReadHeader has already warned the user. The mismatch flag keeps whatever value an earlier
    // double click left in it.
    if (!header) {
        return;
    }
    ShowNewFileInformation(name, *header);
    // A matching file sets the flag to false, which clears the refusal an earlier mismatching file
    // left behind.
    App().NewFileShapeMismatch = !MatchesNetwork(*header);
    if (App().NewFileShapeMismatch) {
        critical(kShapeMismatch);
    }
}

void Generalize::ShowNewFileInformation(const QString& name, const TrainingFileHeader& header) {
    ShowFileInformation(Label8, OutputText, name, header.NumOutputs, header.NumInputs,
                        header.NumPatterns);
}

// The selected file's header is checked again at the press, so a file selected by a single
// click after the last check can never be read into a network of another shape.
void Generalize::ReadNewFileClicked() {
    const QString name = File2->FileName();
    // The stored verdict is checked before the empty-name check. After a mismatching double click
    // the button therefore refuses even when no file name is selected.
    if (App().NewFileShapeMismatch) {
        critical(kRefusedShape);
        return;
    }
    if (name.isEmpty()) {
        critical(kNoFileSelected);
        return;
    }
    const QString path = QDir(File2->Path()).filePath(name);
    // The header is read afresh from disk here, so the decision never rests only on the
    // double-click check.
    const std::optional<TrainingFileHeader> header = ReadHeader(path);
    if (!header) {
        return;
    }
    if (!MatchesNetwork(*header)) {
        critical(kRefusedShape);
        return;
    }
    NetworkState& state = App().State();
    // The whole file is read into the shared state only after the shape has matched. If it fails,
    // the message is shown and the name and counters are left as they were.
    if (const std::optional<ReadError> error = ReadTrainingFile(state, LocalPath(path))) {
        warn(QString::fromStdString(error->Message));
        return;
    }
    // Only after a successful read are the file name recorded, NewRunFlag and EpochCount set to
    // zero and the change reported, before the page closes.
    state.TrainingFileName = name.toStdString();
    state.NewRunFlag = 0;
    state.EpochCount = 0;
    App().NoteNetworkChange();
    App().Close(kId);
}

// The header of the file at `path`, or nothing after saying why it cannot be read.
std::optional<TrainingFileHeader> Generalize::ReadHeader(const QString& path) {
    TrainingFileHeader header;
    // The returned optional holds an error only on failure. An empty result means the header was
    // filled.
    if (const std::optional<ReadError> error = ReadTrainingFileHeader(LocalPath(path), header)) {
        warn(QString::fromStdString(error->Message));
        return std::nullopt;
    }
    return header;
}

// The network as allocated (units and weights) decides, not the training set of the moment.
bool Generalize::MatchesNetwork(const TrainingFileHeader& header) const {
    const NetworkState& state = App().State();
    // Each unit array holds one more element than the count it stands for, so a size of 4 means 3
    // units. The sizes are cast to a signed 64-bit type before subtracting, so an empty array
    // gives -1 instead of wrapping.
    const auto outputs = static_cast<std::int64_t>(state.OutputUnits.size()) - 1;
    const auto inputs = static_cast<std::int64_t>(state.InputUnits.size()) - 1;
    // Both the header and the weight matrix must agree. For 2 inputs and 3 outputs the header must
    // say 3 and 2, and Weights must be 2 rows by 3 columns.
    return header.NumOutputs == outputs && header.NumInputs == inputs &&
           state.Weights.Rows() == inputs && state.Weights.Cols() == outputs;
}

// A warning box with only OK, used for unreadable files and read errors.
void Generalize::warn(const QString& text) {
    App().Message(this, {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok,
                         ProgramTitle(), text});
}

// A critical box for shape and selection refusals. It offers OK and Cancel with OK as the default,
// and the answer is ignored.
void Generalize::critical(const QString& text) {
    App().Message(this, {MessageIcon::Critical, MessageButtons::OkCancel, MessageAnswer::Ok,
                         ProgramTitle(), text});
}

} // namespace talverwick
