/*
 * Runs the probe page. The user picks a pattern number, and the network answers with one text
 * block per probe. Each block is put at the top of a text window, so the newest answer comes
 * first, and the window can be printed or emptied. The constructor records the training set's
 * input and output counts. OnActivated and FollowTrainingSet compare later counts against those,
 * so the spinner follows a new pattern count while a changed shape is refused. A probe runs in
 * this order: the shape check, the number check, PresentPattern, ProbeRecordBlock, then the block
 * is put in front of the text. Blocks are built with CR LF line ends, kept with "\n" in the
 * widget, and given back with CR LF by Record.
 */
#include "probe_network.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

#include "control_help.h"
#include "form_frame.h"
#include "learning.h"
#include "number_forms.h"
#include "page_parts.h"
#include "print_flow.h"
#include "probe_record.h"
#include "text_print_document.h"
#include "twips.h"
#include "up_down_spinner.h"

namespace talverwick {
namespace {

// The line end of the record as Record returns it and as PrintRecord splits it; inside the text
// window lines end with "\n" instead.
const QString kCrLf = QStringLiteral("\r\n");

// The record's font: Courier 9.75 points.
QFont RecordFont() {
    // One font serves both the text window and the tab-stop measure in CreateRecord, so the two
    // cannot drift apart.
    return CourierFont(9.75);
}

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"PatternBox",
     QT_TRANSLATE_NOOP("ControlHelp", "The number of the pattern to present to the network, from 1 "
                                      "to the number of patterns. Type it or use the arrows.")},
    {"PatternOK",
     QT_TRANSLATE_NOOP("ControlHelp", "Presents the chosen pattern and writes the network's answer "
                                      "below. Enter in the box does the same.")},
    {"ResultsText",
     QT_TRANSLATE_NOOP("ControlHelp", "The network's answers to the patterns presented so far. You "
                                      "can select and copy the text.")},
    {"PrintResults", QT_TRANSLATE_NOOP("ControlHelp", "Prints the text of the window.")},
    {"ClearText", QT_TRANSLATE_NOOP("ControlHelp", "Empties the window.")},
    {"Command2", QT_TRANSLATE_NOOP("ControlHelp", "Closes this page.")},
};

} // namespace

// The input and output counts are taken here, once, and every later shape check compares against
// them. The controls must exist before the tab order, the frame rule and the help texts are
// applied to them.
ProbeNetwork::ProbeNetwork(TrainerApp& app)
    : TrainerPage(app, kFrame), inputsAtLoad_(app.State().NumInputs),
      outputsAtLoad_(app.State().NumOutputs) {
    setWindowTitle(QStringLiteral("Perceptron Program -- Probe Responses To Selected Patterns"));
    setFont(ArialFont(10));
    CreateHeading();
    CreatePatternChoice();
    CreateRecord();
    CreateButtons();
    SetTabOrder();
    Frame().ApplyLoadRule();
    // Focus with the "1" selected lets the first keystrokes replace it.
    PatternBox->setFocus();
    PatternBox->selectAll();
    ApplyHelp(this, kHelp);
}

// QPlainTextEdit hands back "\n" line ends, so each one becomes CR LF; "a\nb\n" comes back as
// "a\r\nb\r\n".
QString ProbeNetwork::Record() const {
    return ResultsText->toPlainText().replace(QLatin1Char('\n'), kCrLf);
}

void ProbeNetwork::CreateHeading() {
    Label2 = MakeLabel(this, "Label2",
                       QStringLiteral("Examine The Network's Responses To Individual Patterns"),
                       480, 240, 9600, 480);
    Label2->setFont(ArialFont(14, true));
    Label2->setAlignment(Qt::AlignCenter);
}

void ProbeNetwork::CreatePatternChoice() {
    // Starts at 1, the first pattern, which the spinner's lower bound also uses.
    PatternBox = new QLineEdit(QStringLiteral("1"), this);
    PatternBox->setObjectName(QStringLiteral("PatternBox"));
    PatternBox->setAccessibleName(QStringLiteral("Pattern number"));
    PatternBox->setFont(ArialFont(12));
    PlaceInTwips(PatternBox, 480, 960, 1080, 420);
    // Enter in the box runs the same probe as the Ok button.
    connect(PatternBox, &QLineEdit::returnPressed, this, &ProbeNetwork::probe);
    // std::max keeps the upper limit at least 1, so with no patterns loaded the range is 1..1
    // rather than empty; OnActivated and FollowTrainingSet reset it the same way.
    PatternUpDown = new UpDownSpinner(PatternBox, "PatternUpDown", 1,
                                      std::max(1, App().State().NumPatterns), 1, this);
    PatternUpDown->setAccessibleName(QStringLiteral("Choose pattern number"));
    PlaceInTwips(PatternUpDown, 1575, 960, 285, 420);
    PatternLabel = MakeLabel(this, "PatternLabel",
                             QStringLiteral("Use the control to the left to choose a pattern to "
                                            "present to the network.  The results will be added "
                                            "to the text in the textbox below."),
                             2160, 900, 7920, 600);
    PatternLabel->setBuddy(PatternBox);
    PatternOK = MakeButton(this, "PatternOK", QStringLiteral("&Ok"), 480, 1560, 1380, 480);
    connect(PatternOK, &QPushButton::clicked, this, &ProbeNetwork::probe);
}

void ProbeNetwork::CreateRecord() {
    ResultsText = new QPlainTextEdit(this);
    ResultsText->setObjectName(QStringLiteral("ResultsText"));
    ResultsText->setAccessibleName(QStringLiteral("Probe results"));
    ResultsText->setFont(RecordFont());
    // Without wrapping, each tab-separated line of a block stays on one row, so the columns line
    // up under each other.
    ResultsText->setLineWrapMode(QPlainTextEdit::NoWrap);
    ResultsText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResultsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus to the next control instead of typing a tab into the record, which keeps the
    // tab order set below usable.
    ResultsText->setTabChangesFocus(true);
    // Tab stops every eight spaces of the Courier font: if a space advances 7.5 pixels, the stops
    // fall every 60 pixels.
    ResultsText->setTabStopDistance(
        QFontMetricsF(RecordFont()).horizontalAdvance(QLatin1Char(' ')) * 8);
    PlaceInTwips(ResultsText, 480, 2280, 9600, 5160);
}

void ProbeNetwork::CreateButtons() {
    PrintResults = MakeButton(this, "PrintResults", QStringLiteral("&Print The Text In The Window"),
                              480, 7680, 3480, 540);
    ClearText = MakeButton(this, "ClearText", QStringLiteral("C&lear The Text In The Window"), 4140,
                           7680, 3480, 540);
    Command2 = MakeButton(this, "Command2", QStringLiteral("&Close Form"), 7800, 7680, 2280, 540);
    connect(PrintResults, &QPushButton::clicked, this, &ProbeNetwork::PrintRecord);
    connect(ClearText, &QPushButton::clicked, this, &ProbeNetwork::ClearRecord);
    connect(Command2, &QPushButton::clicked, this, [this] { App().Close(kId); });
}

void ProbeNetwork::SetTabOrder() {
    QWidget::setTabOrder(PatternBox, PatternOK);
    QWidget::setTabOrder(PatternOK, ResultsText);
    QWidget::setTabOrder(ResultsText, PrintResults);
    QWidget::setTabOrder(PrintResults, ClearText);
    QWidget::setTabOrder(ClearText, Command2);
}

// The range only follows when the shape is unchanged. Otherwise it is left alone, and the next
// probe reports the change through FollowTrainingSet.
void ProbeNetwork::OnActivated() {
    const NetworkState& state = App().State();
    if (state.NumInputs == inputsAtLoad_ && state.NumOutputs == outputsAtLoad_) {
        PatternUpDown->SetRange(1, std::max(1, state.NumPatterns));
    }
}

// FollowTrainingSet runs first so the spinner takes any new pattern count before the number is
// checked. PresentPattern must come before ProbeRecordBlock, because the block reads the output
// units' activations and errors that the presentation leaves.
void ProbeNetwork::probe() {
    if (!FollowTrainingSet()) {
        return;
    }
    const std::optional<std::int32_t> p = ChosenPattern();
    if (!p) {
        return;
    }
    NetworkState& state = App().State();
    PresentPattern(state, *p);
    // The box text goes in exactly as typed, so " 3" appears with its space.
    QString block = ProbeRecordBlock(state, *p, PatternBox->text());
    block.replace(kCrLf, QStringLiteral("\n"));
    // Putting the new block in front keeps the newest answer first.
    ResultsText->setPlainText(block + ResultsText->toPlainText());
    // The newest block sits at the top, so the view scrolls there.
    ResultsText->verticalScrollBar()->setValue(0);
}

// A new file of the same shape (another count of patterns) is followed: the spinner takes its
// count and the record stays. Inputs or outputs that differ from those of the record, or a
// network that no longer fits the training set, are refused.
bool ProbeNetwork::FollowTrainingSet() {
    // Only the pattern count may change. For example, opened with 4 inputs and 2 outputs, a file
    // of 4 inputs, 2 outputs and 10 patterns gives the spinner 1..10, while a file with 5 inputs
    // is refused.
    const NetworkState& state = App().State();
    if (state.NetworkMatchesTrainingSet() && state.NumInputs == inputsAtLoad_ &&
        state.NumOutputs == outputsAtLoad_) {
        PatternUpDown->SetRange(1, std::max(1, state.NumPatterns));
        return true;
    }
    App().Message(this,
                  {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok, ProgramTitle(),
                   QStringLiteral("The inputs or outputs of the training set have changed since "
                                  "this page was opened.\rClose this page and open it again from "
                                  "the test page to probe the network.")});
    return false;
}

// The whole number in PatternBox, when it lies within 1..NumPatterns; otherwise says so.
std::optional<std::int32_t> ProbeNetwork::ChosenPattern() {
    // A value passes only if it parses, has no fraction and lies in 1..NumPatterns. "3" gives 3,
    // while "2.5", "0" and NumPatterns + 1 all reach the message.
    const std::optional<double> typed = ParseBoxNumber(PatternBox->text());
    const std::int32_t last = App().State().NumPatterns;
    if (typed && std::floor(*typed) == *typed && *typed >= 1 && *typed <= last) {
        return static_cast<std::int32_t>(*typed);
    }
    App().Message(
        this,
        {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok, ProgramTitle(),
         QStringLiteral("The pattern number must be a whole number from 1 to %1.").arg(last)});
    // Focus returns to the box with its text selected, so the user can type a new number over it.
    PatternBox->setFocus();
    PatternBox->selectAll();
    return std::nullopt;
}

// The page is a blank line, the bold title with the training file's name and a blank line, then
// the record line by line, all in Courier 10.
void ProbeNetwork::PrintRecord() {
    const QFont plain = CourierFont(10);
    std::vector<TextPrintDocument::Line> lines{
        {QString(), plain},
        {QStringLiteral("Results Of Testing Distributed Memory On ") +
             QString::fromStdString(App().State().TrainingFileName),
         CourierFont(10, true)},
        {QString(), plain},
    };
    // Record ends with CR LF, so the split also yields a trailing empty string, which prints as a
    // last blank line; an empty record gives a single blank line.
    for (const QString& line : Record().split(kCrLf)) {
        lines.push_back({line, plain});
    }
    const TextPrintDocument document(QStringLiteral("Probe Responses"), std::move(lines));
    // PrintOrSavePdf tells the user of any failure itself, so its result is not needed here.
    PrintOrSavePdf(App(), this, document, QStringLiteral("probe-responses.pdf"));
}

void ProbeNetwork::ClearRecord() {
    // Only the text is emptied; the network state and the spinner are left as they are.
    ResultsText->clear();
}

} // namespace talverwick
