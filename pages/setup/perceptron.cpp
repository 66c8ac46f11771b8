/*
 * Builds the page on which a training run is set up, started and watched. The constructor lays out
 * twip-placed groups in three columns, sets the tab order and calls PutDefaultsInPlace. That call
 * fills the controls from the defaults, from carried settings or from a kept network. Option
 * buttons write App().State() as soon as they are clicked. The box texts are read only when
 * TrainFromBoxes starts or continues a run through the training driver, and the driver's
 * corrections are written back. App().Setup remembers the evaluated network and the last run's
 * boxes and seed, and OnActivated refreshes the labels, status boxes and Show Network whenever the
 * page returns.
 */
#include "perceptron.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <string_view>
#include <vector>

#include "authors_notice.h"
#include "box_numbers.h"
#include "control_help.h"
#include "form_frame.h"
#include "hundredths_slider.h"
#include "learning.h"
#include "learning_rules.h"
#include "message_boxes.h"
#include "network_files.h"
#include "number_forms.h"
#include "page_parts.h"
#include "random_source.h"
#include "random_start.h"
#include "run_driver.h"
#include "setup_run_display.h"
#include "status_boxes.h"
#include "twips.h"
#include "up_down_spinner.h"

namespace talverwick {

namespace {

// Columns of the page, in twips: settings with boxes, option groups, the run.
constexpr int kLeftColumn = 240;
// The three columns and the full width share a right edge at 13695 twips (240 + 13455, 10800 +
// 2895). The left column ends at 6120 and the middle one spans 6360 to 10560.
constexpr int kLeftWidth = 5880;
constexpr int kMiddleColumn = 6360;
constexpr int kMiddleWidth = 4200;
constexpr int kRightColumn = 10800;
constexpr int kRightWidth = 2895;
constexpr int kFullWidth = 13455;
// Rows inside a group box: below its caption, then one option every 330 twips.
constexpr int kFirstRow = 330;
// Option rows in a group start at 330, 660 and 990 twips; a row 300 high leaves 30 twips between
// rows.
constexpr int kRowPitch = 330;
constexpr int kRowHeight = 300;
// Boxes are 345 twips high and stand 30 below kFirstRow, at 360, in every group.
constexpr int kBoxHeight = 345;
constexpr int kButtonHeight = 480;
// The run's status, progress and the buttons beneath them sit this far below the places they
// would have without the "Show Network" button.
constexpr int kBelowShow = 600;

// The caption of each learning rule's option, by rule name. The options follow the order of
// the rule table; every rule of the table has its caption here.
struct RuleCaption {
    // Compared with a rule's Name in CaptionOf, so the strings must match exactly.
    std::string_view Rule;
    const char* Caption;
};
// Lookup is by name, so the order here does not affect which caption a rule gets.
constexpr RuleCaption kRuleCaptions[] = {
    {kRuleDelta, "&Delta Rule (Binary Output)"},
    {kRuleGradient, "&Gradient Descent Rule (Sigmoid Output)"},
    {kRuleOrvane, "Gradient Descent Rule (Ga&ussian Output)"},
};

// A linear search that yields nullptr for an unknown rule. It is constexpr so the static_asserts
// below can run it at compile time.
constexpr const char* CaptionOf(std::string_view rule) {
    for (const RuleCaption& caption : kRuleCaptions) {
        if (caption.Rule == rule) {
            return caption.Caption;
        }
    }
    return nullptr;
}

// False as soon as one rule of kLearningRules has no caption.
constexpr bool EveryRuleHasACaption() {
    for (const LearningRule& rule : kLearningRules) {
        if (CaptionOf(rule.Name) == nullptr) {
            return false;
        }
    }
    return true;
}
// Adding a rule to the table without a caption here stops the build, so Caption never receives
// nullptr in CreateRuleGroup.
static_assert(EveryRuleHasACaption(), "every learning rule needs the caption of its option");
// Also stops the build when a caption is left over after a rule is removed.
static_assert(std::size(kRuleCaptions) == kLearningRules.size(), "one caption per rule");

// The rule a fresh page selects.
constexpr std::size_t kDefaultRule = 0;

// The rule group holds one option row per rule; the groups of the left column follow it.
constexpr int kRuleGroupTop = 1020;
// 330 + 3 × 330 + 60 = 1380 twips for three rules. A further rule grows the group and pushes every
// group below it down.
constexpr int kRuleGroupHeight =
    kFirstRow + static_cast<int>(std::size(kRuleCaptions)) * kRowPitch + 60;
constexpr int kGroupGap = 120;
// Each group starts 120 twips below the one above: rate at 2520, hit 3600, sweeps 4680, printouts
// 5580, ending 6480 and repeat 7620. The repeat group ends at 8400, above the notice at 8520.
constexpr int kRateGroupTop = kRuleGroupTop + kRuleGroupHeight + kGroupGap;
constexpr int kHitGroupTop = kRateGroupTop + 960 + kGroupGap;
constexpr int kSweepsGroupTop = kHitGroupTop + 960 + kGroupGap;
constexpr int kPrintSweepsGroupTop = kSweepsGroupTop + 780 + kGroupGap;
constexpr int kEndingGroupTop = kPrintSweepsGroupTop + 780 + kGroupGap;
constexpr int kRepeatGroupTop = kEndingGroupTop + 1020 + kGroupGap;

// Design texts of the boxes; the rate is the one the default rule comes with.
constexpr double kDesignRate = kLearningRules[kDefaultRule].DefaultRate;
// Shown through TwoDecimalsText, like the rate.
constexpr double kDesignHitCriterion = 0.01;
// Whole numbers, written into the boxes as they stand.
constexpr const char* kDesignSweeps = "1000";
constexpr const char* kDesignPrintSweeps = "100";

// Turns this file's C-string captions into QStrings, read as UTF-8.
QString Caption(const char* text) {
    return QString::fromUtf8(text);
}

// Tooltips and "What's This?" texts of the page's controls.
constexpr ControlHelp kHelp[] = {
    {"OptionDelta(0)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Trains binary threshold units with the delta rule. Each unit answers 1 "
                       "when its net input is 0 or more, otherwise 0.")},
    {"OptionDelta(1)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Trains sigmoid units by gradient descent on the squared error. Each unit "
                       "answers 1 / (1 + e^-net), between 0 and 1.")},
    {"OptionDelta(2)",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Trains Gaussian (value) units by gradient descent. Each unit answers "
                       "e^(-pi net^2): 1 when the net input is 0, falling on both sides.")},
    {"LRateBox", QT_TRANSLATE_NOOP("ControlHelp",
                                   "How large each learning step is. Larger rates learn faster but "
                                   "may overshoot; the number is read when training starts.")},
    {"LRateSlider", QT_TRANSLATE_NOOP("ControlHelp", "Sets the learning rate in hundredths.")},
    {"MinErrorBox",
     QT_TRANSLATE_NOOP("ControlHelp", "An output is a hit when its squared error is below this "
                                      "number. The hit criterion is read when training starts.")},
    {"MinErrorSlider", QT_TRANSLATE_NOOP("ControlHelp", "Sets the hit criterion in hundredths.")},
    {"SweepsBox", QT_TRANSLATE_NOOP("ControlHelp",
                                    "The number of epochs a run may take; one epoch presents every "
                                    "pattern once. Continue Training takes this many more.")},
    {"PrintSweepsBox",
     QT_TRANSLATE_NOOP("ControlHelp", "How many epochs pass between two updates of the status "
                                      "boxes and two rows of the error history.")},
    {"Check1(0)",
     QT_TRANSLATE_NOOP("ControlHelp", "Ends the run after the maximum number of epochs. With both "
                                      "methods ticked, whichever comes first ends it.")},
    {"Check1(1)",
     QT_TRANSLATE_NOOP("ControlHelp", "Ends the run once every output of every pattern is a hit. "
                                      "With both methods ticked, whichever comes first ends it.")},
    {"RepeatableStarts",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "With this ticked, every Start Training draws its starting values and pattern orders from "
         "the seed below. The same settings then give the same numbers every time.")},
    {"SeedBox", QT_TRANSLATE_NOOP(
                    "ControlHelp",
                    "The seed of repeatable starts: a whole number from 0 to 18446744073709551615. "
                    "talverwick-batch --seed with the same number gives the same run.")},
    {"OptionDefaultWts",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Starting weights are drawn between 0 and 0.1, of either sign.")},
    {"OptionNoDefaultWts",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Opens a page where you set the range and sign of the starting weights.")},
    {"OptionDefaultBias", QT_TRANSLATE_NOOP("ControlHelp", "Every threshold starts at 0.")},
    {"OptionNoDefaultBias",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "Opens a page where you set the range and sign of the starting thresholds.")},
    {"OptionFreeze",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "The thresholds keep their starting values; only the weights learn.")},
    {"OptionNoFreeze",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "The thresholds learn like weights from an input that is always 1.")},
    {"OptionNotRandom",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Every epoch presents the patterns in the order of the training file.")},
    {"OptionRandom",
     QT_TRANSLATE_NOOP("ControlHelp", "Every epoch presents the patterns in a new random order.")},
    {"StartTraining",
     QT_TRANSLATE_NOOP("ControlHelp", "Draws new starting weights and thresholds and trains with "
                                      "these settings. Enter in any box does the same.")},
    {"Continue",
     QT_TRANSLATE_NOOP("ControlHelp",
                       "Trains on from the present weights for the number of epochs in the box.")},
    {"TestRecall",
     QT_TRANSLATE_NOOP(
         "ControlHelp",
         "Opens the page where you examine the trained network and choose how to go on.")},
    {"StopTraining",
     QT_TRANSLATE_NOOP("ControlHelp", "Ends the run after the present epoch. Esc does the same.")},
    {"Command2", QT_TRANSLATE_NOOP("ControlHelp", "Ends the program.")},
    {"ShowNetwork",
     QT_TRANSLATE_NOOP("ControlHelp", "Opens the Network View: the patterns, the decision "
                                      "regions, the weights, the error curve and one learning "
                                      "step written out, following the training live.")},
};

} // namespace

// Order matters here. CreateRunDisplay takes the boxes and run buttons made before it,
// SetKeyboardOrder chains widgets from every group, and PutDefaultsInPlace checks options and
// places sliders. ApplyHelp comes last and looks up controls by the object names given above.
Perceptron::Perceptron(TrainerApp& app) : TrainerPage(app, kFrame) {
    setWindowTitle(QStringLiteral("Perceptron Setup Page -- Orvane Neural Network Code"));
    CreateTitles();
    CreateRuleGroup();
    CreateRateGroup();
    CreateHitGroup();
    CreateEpochGroups();
    CreateEndingGroup();
    CreateRepeatGroup();
    CreateStartGroups();
    CreateTrainingChoiceGroups();
    CreateSettingsLabels();
    CreateRunButtons();
    CreateRunDisplay();
    SetKeyboardOrder();
    PutDefaultsInPlace();
    ApplyHelp(this, kHelp);
}

Perceptron::~Perceptron() = default;

// ---- Building the page -------------------------------------------------------------------

void Perceptron::CreateTitles() {
    // Only the title is given a height, 450 twips; the other labels take CreateLabel's default.
    Label1 = CreateLabel("Label1", kLeftColumn, 90, kFullWidth, 450);
    Label1->setText(QStringLiteral("Orvane Perceptron Program 2003 Edition"));
    QFont title = Label1->font();
    title.setPointSizeF(title.pointSizeF() * 1.4);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    FileLabel = CreateLabel("FileLabel", kLeftColumn, 570, kFullWidth);
    FileLabel->setAlignment(Qt::AlignCenter);
    Label3 = CreateLabel("Label3", kLeftColumn, 8520, kFullWidth);
    Label3->setText(AuthorsNotice());
    Label3->setAlignment(Qt::AlignCenter);
}

void Perceptron::CreateRuleGroup() {
    QGroupBox* group = CreateGroup("RuleFrame", QStringLiteral("Choose A Learning Rule"),
                                   kLeftColumn, kRuleGroupTop, kLeftWidth, kRuleGroupHeight);
    for (std::size_t k = 0; k < kLearningRules.size(); ++k) {
        // Names run OptionDelta(0), OptionDelta(1) and so on, matching the keys of kHelp; index k
        // is the rule's place in kLearningRules.
        const QByteArray name = QStringLiteral("OptionDelta(%1)").arg(k).toLatin1();
        OptionDelta[k] =
            CreateOption(group, name.constData(), Caption(CaptionOf(kLearningRules[k].Name)),
                         kFirstRow + static_cast<int>(k) * kRowPitch);
        // k is captured by value, so each option chooses its own rule.
        connect(OptionDelta[k], &QRadioButton::clicked, this, [this, k] { ChooseRule(k); });
    }
}

void Perceptron::CreateRateGroup() {
    QGroupBox* group = CreateGroup("RateFrame", QStringLiteral("Choose A &Learning Rate"),
                                   kLeftColumn, kRateGroupTop, kLeftWidth, 960);
    // The design text is the default rule's rate.
    LRateBox = CreateBox(group, "LRateBox", TwoDecimalsText(kDesignRate), 960);
    // Positions 0..200 stand for 0 to 2.00; a page key moves 5 positions, which is 0.05.
    LRateSlider = CreateHundredthsSlider(group, "LRateSlider", 200, 5);
    // The group title without its mnemonic ampersand: "Choose A Learning Rate".
    LRateSlider->setAccessibleName(group->title().remove(QChar('&')));
    // The box spans 240 to 1200; the slider runs from 1380 to 5640, 240 short of the group's
    // width.
    PlaceInTwips(LRateSlider, 1380, 300, kLeftWidth - 1620, 540);
    // The link runs only from slider to box; the slider is placed from the box later, by
    // PlaceSliderFromBox.
    ConnectSliderToBox(LRateSlider, LRateBox);
}

void Perceptron::CreateHitGroup() {
    QGroupBox* group = CreateGroup(
        "HitFrame", Caption("Set The M&inimum Level Of Squared Error To Define A \"Hit\""),
        kLeftColumn, kHitGroupTop, kLeftWidth, 960);
    MinErrorBox = CreateBox(group, "MinErrorBox", TwoDecimalsText(kDesignHitCriterion), 960);
    // Positions 0..100 stand for a criterion of 0 to 1.00.
    MinErrorSlider = CreateHundredthsSlider(group, "MinErrorSlider", 100, 5);
    MinErrorSlider->setAccessibleName(group->title().remove(QChar('&')));
    PlaceInTwips(MinErrorSlider, 1380, 300, kLeftWidth - 1620, 540);
    ConnectSliderToBox(MinErrorSlider, MinErrorBox);
}

void Perceptron::CreateEpochGroups() {
    QGroupBox* sweeps =
        CreateGroup("SweepsFrame", QStringLiteral("Choose The Maximum Num&ber Of Epochs"),
                    kLeftColumn, kSweepsGroupTop, kLeftWidth, 780);
    SweepsBox = CreateBox(sweeps, "SweepsBox", QString::fromLatin1(kDesignSweeps), 1200);
    // 1 to 50000 epochs in steps of 100; an Up key on "1000" writes 1100.
    SweepsUpDown = new UpDownSpinner(SweepsBox, "SweepsUpDown", 1, 50000, 100, sweeps);
    // Left edge at 1440, where the 1200-wide box placed at 240 ends.
    PlaceInTwips(SweepsUpDown, 1440, kFirstRow + 30, 270, kBoxHeight);

    QGroupBox* printouts =
        CreateGroup("PrintSweepsFrame",
                    QStringLiteral("Choose # Of Epochs Bet&ween Printouts Of Training Information"),
                    kLeftColumn, kPrintSweepsGroupTop, kLeftWidth, 780);
    PrintSweepsBox =
        CreateBox(printouts, "PrintSweepsBox", QString::fromLatin1(kDesignPrintSweeps), 1200);
    // 1 to 10000 epochs between printouts, in steps of 10.
    PrintSweepsUpDown =
        new UpDownSpinner(PrintSweepsBox, "PrintSweepsUpDown", 1, 10000, 10, printouts);
    PlaceInTwips(PrintSweepsUpDown, 1440, kFirstRow + 30, 270, kBoxHeight);
}

void Perceptron::CreateEndingGroup() {
    QGroupBox* group =
        CreateGroup("EndingFrame", QStringLiteral("Choose Method(s) For Ending Training"),
                    kLeftColumn, kEndingGroupTop, kLeftWidth, 1020);
    // Index 0 is the maximum-epochs method and index 1 the all-hits method; BoxesFromControls and
    // WriteCorrections use the same order.
    const char* const captions[2] = {"End After A &Maximum Number Of Training Epochs",
                                     "End When There Are &All \"Hits\" And No \"Misses\""};
    for (int k = 0; k < 2; ++k) {
        auto* box = new QCheckBox(Caption(captions[k]), group);
        box->setObjectName(IndexedName("Check1", k));
        // Both methods start ticked.
        box->setChecked(true);
        PlaceInTwips(box, 240, kFirstRow + k * kRowPitch, kLeftWidth - 480, kRowHeight);
        // Connected on both boxes, but CheckMaximumEpochs does nothing unless box 0 is ticked.
        connect(box, &QCheckBox::clicked, this, &Perceptron::CheckMaximumEpochs);
        Check1[static_cast<std::size_t>(k)] = box;
    }
}

void Perceptron::CreateRepeatGroup() {
    QGroupBox* group = CreateGroup("RepeatFrame", QStringLiteral("Make Runs Repeatable"),
                                   kLeftColumn, kRepeatGroupTop, kLeftWidth, 780);
    RepeatableStarts = new QCheckBox(QStringLiteral("Repeatable Starts"), group);
    RepeatableStarts->setObjectName(QStringLiteral("RepeatableStarts"));
    PlaceInTwips(RepeatableStarts, 240, kFirstRow + 30, 2400, kBoxHeight);
    SeedLabel = new QLabel(QStringLiteral("Seed:"), group);
    SeedLabel->setObjectName(QStringLiteral("SeedLabel"));
    PlaceInTwips(SeedLabel, 2760, kFirstRow + 60, 600, kRowHeight);
    // The design seed is 1.
    SeedBox = new QLineEdit(QStringLiteral("1"), group);
    SeedBox->setObjectName(QStringLiteral("SeedBox"));
    SeedBox->setAccessibleName(QStringLiteral("Seed"));
    SeedLabel->setBuddy(SeedBox);
    PlaceInTwips(SeedBox, 3360, kFirstRow + 30, 2280, kBoxHeight);
    // Disabled to match the unticked Repeatable Starts; the toggled connection below keeps the two
    // in step.
    SeedBox->setEnabled(false);
    connect(RepeatableStarts, &QCheckBox::toggled, SeedBox, &QLineEdit::setEnabled);
    // StartTraining is created later, in CreateRunButtons; the lambda reads it only when Enter is
    // pressed.
    connect(SeedBox, &QLineEdit::returnPressed, this, [this] { StartTraining->click(); });
}

void Perceptron::CreateStartGroups() {
    QGroupBox* weights = CreateGroup("WeightsFrame", QStringLiteral("Choose Starting Weights"),
                                     kMiddleColumn, 1020, kMiddleWidth, 1020);
    OptionDefaultWts = CreateOption(weights, "OptionDefaultWts",
                                    QStringLiteral("Default Starts For W&eights"), kFirstRow);
    OptionNoDefaultWts =
        CreateOption(weights, "OptionNoDefaultWts",
                     QStringLiteral("User Defined &Starts For Weights"), kFirstRow + kRowPitch);
    QGroupBox* biases = CreateGroup("BiasFrame", QStringLiteral("Choose Starting Thresholds"),
                                    kMiddleColumn, 2160, kMiddleWidth, 1020);
    OptionDefaultBias = CreateOption(biases, "OptionDefaultBias",
                                     QStringLiteral("Default Starts For Thres&holds"), kFirstRow);
    OptionNoDefaultBias =
        CreateOption(biases, "OptionNoDefaultBias",
                     QStringLiteral("User De&fined Starts For Thresholds"), kFirstRow + kRowPitch);
    // The default weight starts are restored like the default threshold starts.
    connect(OptionDefaultWts, &QRadioButton::clicked, this,
            [this] { SetWeightStart(State(), kDefaultWeightStart); });
    // Clicking a default option writes the default range into State at once.
    connect(OptionDefaultBias, &QRadioButton::clicked, this,
            [this] { SetThresholdStart(State(), kDefaultThresholdStart); });
    // A user-defined option only opens that page; State is not changed here.
    connect(OptionNoDefaultWts, &QRadioButton::clicked, this,
            [this] { App().Open(PageId::WeightStart); });
    connect(OptionNoDefaultBias, &QRadioButton::clicked, this,
            [this] { App().Open(PageId::BiasStart); });
}

void Perceptron::CreateTrainingChoiceGroups() {
    QGroupBox* freeze = CreateGroup("FreezeFrame", QStringLiteral("Train Output Unit Thresholds?"),
                                    kMiddleColumn, 3300, kMiddleWidth, 1020);
    OptionFreeze = CreateOption(freeze, "OptionFreeze", QStringLiteral("Hold Thresholds &Constant"),
                                kFirstRow);
    OptionNoFreeze =
        CreateOption(freeze, "OptionNoFreeze", QStringLiteral("Train Thresholds Duri&ng Learning"),
                     kFirstRow + kRowPitch);
    QGroupBox* order = CreateGroup("OrderFrame", QStringLiteral("Choose Order Of Patterns"),
                                   kMiddleColumn, 4440, kMiddleWidth, 1020);
    OptionNotRandom = CreateOption(order, "OptionNotRandom",
                                   QStringLiteral("Do Not Randomize &Pattern Order"), kFirstRow);
    OptionRandom =
        CreateOption(order, "OptionRandom", QStringLiteral("Randomi&ze Patterns Each Epoch"),
                     kFirstRow + kRowPitch);
    // These options write State as soon as they are clicked, whereas the box texts are read only
    // when training starts.
    connect(OptionFreeze, &QRadioButton::clicked, this,
            [this] { State().FreezeThresholds = true; });
    connect(OptionNoFreeze, &QRadioButton::clicked, this,
            [this] { State().FreezeThresholds = false; });
    connect(OptionNotRandom, &QRadioButton::clicked, this,
            [this] { State().RandomizeOrder = false; });
    connect(OptionRandom, &QRadioButton::clicked, this, [this] { State().RandomizeOrder = true; });
}

void Perceptron::CreateSettingsLabels() {
    // The setting lines are indented 120 twips under their bold titles.
    const int indent = kMiddleColumn + 120;
    const int width = kMiddleWidth - 120;
    WeightTitle = CreateLabel("WeightTitle", kMiddleColumn, 5640, kMiddleWidth);
    WeightTitle->setText(QStringLiteral("Current Weight Settings"));
    MaxWtLabel = CreateLabel("MaxWtLabel", indent, 5940, width);
    MinWtLabel = CreateLabel("MinWtLabel", indent, 6210, width);
    WtSignLabel = CreateLabel("WtSignLabel", indent, 6480, width);
    BiasTitle = CreateLabel("BiasTitle", kMiddleColumn, 6900, kMiddleWidth);
    BiasTitle->setText(QStringLiteral("Current Threshold Settings"));
    MaxBiasLabel = CreateLabel("MaxBiasLabel", indent, 7200, width);
    MinBiasLabel = CreateLabel("MinBiasLabel", indent, 7470, width);
    BiasSignLabel = CreateLabel("BiasSignLabel", indent, 7740, width);
    for (QLabel* title : {WeightTitle, BiasTitle}) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
}

void Perceptron::CreateRunButtons() {
    // The buttons stand 600 twips apart from 1080 on. StopTraining and Exit are moved down by the
    // same kBelowShow to leave room for Show Network at 2880.
    StartTraining = CreateButton("StartTraining", QStringLiteral("Start &Training"), 1080);
    Continue = CreateButton("Continue", QStringLiteral("C&ontinue Training"), 1680);
    TestRecall = CreateButton("TestRecall", QStringLiteral("Test &Recall"), 2280);
    ShowNetwork = CreateButton("ShowNetwork", QStringLiteral("Show Networ&k"), 2880);
    StopTraining = CreateButton("StopTraining", QStringLiteral("Stop Training"), 5580 + kBelowShow);
    Command2 = CreateButton("Command2", QStringLiteral("E&xit"), 7020 + kBelowShow);
    // ShowKeptSettings shows Continue and Test Recall; these three buttons are also handed to the
    // run display in RunControls.
    Continue->hide();
    TestRecall->hide();
    StopTraining->hide();
    connect(StartTraining, &QPushButton::clicked, this, [this] { TrainFromBoxes(false); });
    connect(Continue, &QPushButton::clicked, this, [this] { TrainFromBoxes(true); });
    connect(TestRecall, &QPushButton::clicked, this,
            [this] { App().Open(PageId::TestPerceptron); });
    connect(ShowNetwork, &QPushButton::clicked, this, [this] { App().OpenNetworkView(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (MayDiscardTrainedNetwork(App(), this)) {
            App().ExitProgram();
        }
    });
    // The button follows whether a network exists, whichever page changed it.
    connect(&App(), &TrainerApp::networkChanged, this, [this] { RefreshShowNetwork(); });
}

void Perceptron::RefreshShowNetwork() {
    // Shown only while the network fits the training set.
    ShowNetwork->setVisible(State().NetworkMatchesTrainingSet());
}

void Perceptron::CreateRunDisplay() {
    // Owned by the page; its boxes are numbered from 1 to StatusBoxes::kCount.
    Picture1 = std::make_unique<StatusBoxes>(this);
    for (int k = 1; k <= StatusBoxes::kCount; ++k) {
        // Box k stands at 3600 + 420(k - 1) twips: 3600, 4020, 4440 and so on.
        PlaceInTwips(Picture1->Box(k), kRightColumn, 3000 + kBelowShow + (k - 1) * 420, kRightWidth,
                     360);
    }
    EpochProgress = new QProgressBar(this);
    EpochProgress->setObjectName(QStringLiteral("EpochProgress"));
    EpochProgress->setAccessibleName(QStringLiteral("Training progress"));
    EpochProgress->setTextVisible(false);
    // At 5760 twips, just above Stop Training at 6180.
    PlaceInTwips(EpochProgress, kRightColumn, 5160 + kBelowShow, kRightWidth, 300);
    EpochProgress->hide();
    // Needs the run buttons, the status boxes, the progress bar and the four boxes, so it is built
    // after all of them.
    display_ = std::make_unique<SetupRunDisplay>(
        *this, RunControls{Picture1.get(),
                           EpochProgress,
                           TestRecall,
                           Continue,
                           StopTraining,
                           {SweepsBox, LRateBox, PrintSweepsBox, MinErrorBox}});
}

void Perceptron::SetKeyboardOrder() {
    // The order starts with the rule options in table order, then goes down the left and middle
    // columns and ends with the run buttons.
    std::vector<QWidget*> order(OptionDelta.begin(), OptionDelta.end());
    order.insert(order.end(), {LRateBox,          LRateSlider,
                               MinErrorBox,       MinErrorSlider,
                               SweepsBox,         PrintSweepsBox,
                               Check1[0],         Check1[1],
                               RepeatableStarts,  SeedBox,
                               OptionDefaultWts,  OptionNoDefaultWts,
                               OptionDefaultBias, OptionNoDefaultBias,
                               OptionFreeze,      OptionNoFreeze,
                               OptionNotRandom,   OptionRandom,
                               StartTraining,     Continue,
                               TestRecall,        ShowNetwork,
                               StopTraining,      Command2});
    // Chains each widget to the next, so n widgets take n - 1 setTabOrder calls.
    for (std::size_t k = 1; k < order.size(); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
    // With the focus on the auto-default Start Training button, Enter on a fresh page starts a
    // run.
    StartTraining->setFocus();
}

QGroupBox* Perceptron::CreateGroup(const char* name, const QString& title, int left, int top,
                                   int width, int height) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QString::fromLatin1(name));
    PlaceInTwips(group, left, top, width, height);
    return group;
}

QRadioButton* Perceptron::CreateOption(QGroupBox* group, const char* name, const QString& caption,
                                       int top) {
    auto* option = new QRadioButton(caption, group);
    option->setObjectName(QString::fromLatin1(name));
    // The group's design width, or 0 when it has none. An option starts 240 twips in and is 360
    // narrower, leaving 120 at the right.
    const int groupWidth = DesignPlaceInTwips(group).value_or(QRect()).width();
    PlaceInTwips(option, 240, top, groupWidth - 360, kRowHeight);
    return option;
}

QLineEdit* Perceptron::CreateBox(QGroupBox* group, const char* name, const QString& designText,
                                 int width) {
    auto* box = new QLineEdit(designText, group);
    box->setObjectName(QString::fromLatin1(name));
    // Named after its group's title without the ampersand, e.g. "Choose A Learning Rate".
    box->setAccessibleName(group->title().remove(QChar('&')));
    // Every box stands at the same place inside its group: 240 in and 30 below the first row.
    PlaceInTwips(box, 240, kFirstRow + 30, width, kBoxHeight);
    // Enter in a box starts training, like a click on the page's main button.
    connect(box, &QLineEdit::returnPressed, this, [this] { StartTraining->click(); });
    return box;
}

QPushButton* Perceptron::CreateButton(const char* name, const QString& caption, int top) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true); // Enter presses the button that has the focus
    PlaceInTwips(button, kRightColumn, top, kRightWidth, kButtonHeight);
    return button;
}

QLabel* Perceptron::CreateLabel(const char* name, int left, int top, int width, int height) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so a file name or other text in a label is never read as markup.
    label->setTextFormat(Qt::PlainText);
    PlaceInTwips(label, left, top, width, height);
    return label;
}

// ---- Page load and activation ------------------------------------------------------------

// A page created on a network that is kept (NewRunFlag 0 after a run) shows the settings the
// network was trained with; otherwise it starts from the defaults.
void Perceptron::PutDefaultsInPlace() {
    // There are three cases. NewRunFlag 1 gives a new network with the default settings. A flag
    // other than 1 with an evaluated network shows the kept settings. Otherwise the defaults are
    // shown and the network is left as it is.
    NetworkState& state = State();
    SetupRecord& record = App().Setup;
    if (state.NewRunFlag != 1 && record.NetworkEvaluated) {
        ShowKeptSettings(record);
    } else {
        if (state.NewRunFlag == 1) {
            // A fresh network and an empty SetupRecord, so nothing from a previous run is shown.
            state.AllocateNetwork();
            record = SetupRecord();
            App().NoteNetworkChange();
        }
        PutDefaultSettings();
        if (state.NewRunFlag == 1 && App().Carried) {
            PutCarriedSettings(*App().Carried);
            // Carried settings are used once; the reset keeps a later new run from taking them
            // again.
            App().Carried.reset();
        }
    }
    // Runs after the box texts are final; the sliders follow the boxes without rewriting them.
    PlaceSliderFromBox(LRateSlider, LRateBox);
    PlaceSliderFromBox(MinErrorSlider, MinErrorBox);
    FileLabel->setText(QStringLiteral("Training: ") +
                       QString::fromStdString(state.TrainingFileName));
    EpochProgress->hide();
    RefreshShowNetwork();
    Frame().ApplyLoadRule();
}

void Perceptron::PutDefaultSettings() {
    NetworkState& state = State();
    // setChecked does not emit clicked, so State is written alongside each option.
    state.LearningRule = kLearningRules[kDefaultRule].Name;
    OptionDelta[kDefaultRule]->setChecked(true);
    state.RandomizeOrder = true;
    OptionRandom->setChecked(true);
    state.FreezeThresholds = false;
    OptionNoFreeze->setChecked(true);
    OptionDefaultWts->setChecked(true);
    SetWeightStart(state, kDefaultWeightStart);
    OptionDefaultBias->setChecked(true);
    SetThresholdStart(state, kDefaultThresholdStart);
}

void Perceptron::PutCarriedSettings(const CarriedSettings& carried) {
    NetworkState& state = State();
    // An unknown rule name keeps the default rule set by PutDefaultSettings.
    if (const std::size_t rule = RuleIndex(carried.LearningRule); rule != kNoRule) {
        state.LearningRule = carried.LearningRule;
        OptionDelta[rule]->setChecked(true);
    }
    state.RandomizeOrder = carried.RandomizeOrder;
    (state.RandomizeOrder ? OptionRandom : OptionNotRandom)->setChecked(true);
    // The option follows whether the carried range equals the default; a carried default range
    // checks Default Starts For Weights.
    SetWeightStart(state, carried.WeightStart);
    (carried.WeightStart == kDefaultWeightStart ? OptionDefaultWts : OptionNoDefaultWts)
        ->setChecked(true);
    SetThresholdStart(state, carried.ThresholdStart);
    (carried.ThresholdStart == kDefaultThresholdStart ? OptionDefaultBias : OptionNoDefaultBias)
        ->setChecked(true);
    // Box texts and ending ticks come from the carried set; the sliders are placed from them
    // afterwards, in PutDefaultsInPlace.
    ShowBoxes(carried.Boxes);
    RefreshLabels();
}

void Perceptron::ShowBoxes(const SetupBoxes& boxes) {
    SweepsBox->setText(QString::fromStdString(boxes.SweepsBox));
    LRateBox->setText(QString::fromStdString(boxes.LRateBox));
    PrintSweepsBox->setText(QString::fromStdString(boxes.PrintSweepsBox));
    MinErrorBox->setText(QString::fromStdString(boxes.MinErrorBox));
    for (std::size_t k = 0; k < Check1.size(); ++k) {
        // Stored as 1 for ticked; any other value unticks.
        Check1[k]->setChecked(boxes.Check1[k] == 1);
    }
}

void Perceptron::ShowKeptSettings(const SetupRecord& record) {
    const NetworkState& state = State();
    // Only reads State: the options are checked to match the network as it was trained.
    if (const std::size_t rule = RuleIndex(state.LearningRule); rule != kNoRule) {
        OptionDelta[rule]->setChecked(true);
    }
    (state.RandomizeOrder ? OptionRandom : OptionNotRandom)->setChecked(true);
    (state.FreezeThresholds ? OptionFreeze : OptionNoFreeze)->setChecked(true);
    const bool defaultWeights = WeightStartOf(state) == kDefaultWeightStart;
    (defaultWeights ? OptionDefaultWts : OptionNoDefaultWts)->setChecked(true);
    const bool defaultThresholds = ThresholdStartOf(state) == kDefaultThresholdStart;
    (defaultThresholds ? OptionDefaultBias : OptionNoDefaultBias)->setChecked(true);
    // Ticking emits toggled, which also enables SeedBox.
    RepeatableStarts->setChecked(record.LastRunSeed.has_value());
    if (record.LastRunSeed) {
        SeedBox->setText(*record.LastRunSeed);
    }
    // Without a recorded run, the design texts stay.
    if (record.LastRunBoxes) {
        ShowBoxes(*record.LastRunBoxes);
    }
    // A kept network can be trained on or tested.
    Continue->show();
    TestRecall->show();
}

// Once the network has been trained or re-evaluated, the status boxes show its numbers; a
// run's final display stays as long as it holds them.
void Perceptron::OnActivated() {
    NetworkState& state = State();
    SetupRecord& record = App().Setup;
    bool recomputed = false;
    // A network that does not fit the training set has nothing sensible to evaluate.
    if (state.RecomputeOnActivate == 1 && state.NetworkMatchesTrainingSet()) {
        // The sweep runs before the record is marked as evaluated and the change is announced.
        EvaluationSweep(state);
        record.NetworkEvaluated = true;
        recomputed = true;
        App().NoteNetworkChange();
    }
    RefreshLabels();
    if (record.NetworkEvaluated) {
        // Redraws when the sweep ran, or when the boxes show numbers other than CurrentStatus.
        if (recomputed || !Picture1->ShowsNumbersOf(CurrentStatus())) {
            RefreshStatusBoxes();
        }
        Picture1->SetVisible(true);
    } else {
        // Without an evaluated network the boxes are hidden and emptied, and boxes 3 and 4 are set
        // back to the button face colour.
        Picture1->SetVisible(false);
        Picture1->Clear();
        Picture1->SetBackground(3, BoxColour::ButtonFace);
        Picture1->SetBackground(4, BoxColour::ButtonFace);
    }
    EpochProgress->hide();
    RefreshShowNetwork();
    Frame().ApplyLoadRule();
}

void Perceptron::RefreshLabels() {
    const NetworkState& state = State();
    FileLabel->setText(QStringLiteral("Training: ") +
                       QString::fromStdString(state.TrainingFileName));
    MaxWtLabel->setText(QStringLiteral("Maximum Weight = ") + ShortestForm(state.MaxStartWeight));
    MinWtLabel->setText(QStringLiteral("Minimum Weight = ") + ShortestForm(state.MinStartWeight));
    WtSignLabel->setText(QStringLiteral("Weight Sign = ") +
                         QString::fromStdString(state.WeightSign));
    MaxBiasLabel->setText(QStringLiteral("Maximum Threshold = ") +
                          ShortestForm(state.MaxStartThreshold));
    MinBiasLabel->setText(QStringLiteral("Minimum Threshold = ") +
                          ShortestForm(state.MinStartThreshold));
    BiasSignLabel->setText(QStringLiteral("Threshold Sign = ") +
                           QString::fromStdString(state.ThresholdSign));
}

StatusLines Perceptron::CurrentStatus() const {
    const NetworkState& state = State();
    StatusLines lines;
    lines.Epochs = state.EpochCount;
    lines.TotalSse = state.TotalSse;
    lines.Hits = state.Hits;
    // Misses are the responses that are not hits: 40 responses with 37 hits give 3 misses.
    lines.Misses = state.TotalResponses - state.Hits;
    return lines;
}

void Perceptron::RefreshStatusBoxes() {
    const NetworkState& state = State();
    StatusLines lines = CurrentStatus();
    // Green only when every response is a hit: 40 of 40 is green and 39 of 40 red; 0 of 0 also
    // counts as green.
    lines.HitsBackground =
        state.Hits == state.TotalResponses ? StatusBackground::Green : StatusBackground::Red;
    Picture1->Show(lines);
    // Box 3 is set back to the button face after each refresh.
    Picture1->SetBackground(3, BoxColour::ButtonFace);
}

// ---- Events ------------------------------------------------------------------------------

void Perceptron::ChooseRule(std::size_t index) {
    // Choosing a rule also replaces the rate text with that rule's default rate.
    State().LearningRule = kLearningRules[index].Name;
    LRateBox->setText(TwoDecimalsText(kLearningRules[index].DefaultRate));
}

// A maximum of epochs that is not a number, or that rounds below one, can never end a run.
void Perceptron::CheckMaximumEpochs() {
    // With the maximum-epochs method unticked, any text is accepted.
    if (!Check1[0]->isChecked()) {
        return;
    }
    const std::optional<double> sweeps = ParseBoxNumber(SweepsBox->text());
    // "0.6" rounds to 1 and passes. "0.5" rounds to the even 0, and "abc" is no number, so both
    // bring the message.
    if (sweeps && RoundHalfEven(*sweeps) >= 1.0) {
        return;
    }
    MessageRequest request;
    request.icon = MessageIcon::Exclamation;
    request.title = QStringLiteral("Maximum Epochs");
    request.text = QStringLiteral("Maximum number of training epochs must be greater than zero.");
    App().Message(this, request);
    // 1 is the smallest maximum that passes.
    SweepsBox->setText(QStringLiteral("1"));
}

void Perceptron::TrainFromBoxes(bool continueRun) {
    // A click, or Enter in a box, during a run does nothing.
    if (display_->Running()) {
        return;
    }
    std::unique_ptr<RandomSource> seeded;
    // False only for an unusable seed, after its message has been shown.
    if (!ChooseRunRandom(continueRun, seeded)) {
        return;
    }
    const SetupBoxes given = BoxesFromControls();
    // given keeps the texts as typed; the driver may correct boxes, and WriteCorrections compares
    // the two.
    SetupBoxes boxes = given;
    // A repeatable start draws from its own seeded generator; every other run draws from the
    // application's.
    const RunSeams seams{seeded ? *seeded : App().Random(), numbers_, *display_};
    const bool ran = continueRun ? talverwick::ContinueTraining(State(), boxes, seams)
                                 : talverwick::StartTraining(State(), boxes, seams);
    // Corrections are written whether or not the run was accepted.
    WriteCorrections(given, boxes);
    if (ran) {
        SetupRecord& record = App().Setup;
        record.NetworkEvaluated = true;
        // The record keeps the typed texts, not the corrected ones.
        record.LastRunBoxes = given;
        App().TrainedSinceSaved = true;
        if (!continueRun) {
            // Start Training records the trimmed seed, or clears it for a run that is not
            // repeatable; Continue leaves the record's seed as it was.
            record.LastRunSeed =
                seeded ? std::optional<QString>(SeedBox->text().trimmed()) : std::nullopt;
            // seeded is null for a start that is not repeatable; UseRunRandom receives it either
            // way.
            App().UseRunRandom(std::move(seeded));
        }
    }
}

// A repeatable Start Training draws from a fresh generator of the seed; it becomes the
// network's generator (for Continue Training too) only when the run is accepted. False, with a
// message, when the seed box does not hold a seed.
bool Perceptron::ChooseRunRandom(bool continueRun, std::unique_ptr<RandomSource>& seeded) {
    // Continue Training never reseeds; it draws from the application's generator.
    if (continueRun || !RepeatableStarts->isChecked()) {
        return true;
    }
    // Spaces around the seed are ignored, and it must fit in 64 bits: 0 to 18446744073709551615.
    const std::optional<std::uint64_t> seed = ParseSeed(SeedBox->text().trimmed().toStdString());
    if (!seed) {
        App().Message(this, {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok,
                             QStringLiteral("Repeatable Starts"),
                             QStringLiteral("The seed must be a whole number from 0 to "
                                            "18446744073709551615.")});
        // Focus and selection go back to the seed so it can be retyped at once.
        SeedBox->setFocus(Qt::OtherFocusReason);
        SeedBox->selectAll();
        return false;
    }
    // seeded is set only for a valid seed on a repeatable start.
    seeded = std::make_unique<SeededRandomSource>(*seed);
    return true;
}

SetupBoxes Perceptron::BoxesFromControls() const {
    SetupBoxes boxes;
    boxes.SweepsBox = SweepsBox->text().toStdString();
    boxes.LRateBox = LRateBox->text().toStdString();
    boxes.PrintSweepsBox = PrintSweepsBox->text().toStdString();
    boxes.MinErrorBox = MinErrorBox->text().toStdString();
    // Ticked is 1 and unticked 0, in the order of Check1.
    boxes.Check1 = {Check1[0]->isChecked() ? 1 : 0, Check1[1]->isChecked() ? 1 : 0};
    return boxes;
}

// The driver's corrections come in the C form; the rate is shown in the locale's form.
void Perceptron::WriteCorrections(const SetupBoxes& given, const SetupBoxes& corrected) {
    if (corrected.SweepsBox != given.SweepsBox) {
        // Only boxes the driver changed are rewritten, so untouched texts keep their form.
        SweepsBox->setText(QString::fromStdString(corrected.SweepsBox));
    }
    if (corrected.LRateBox != given.LRateBox) {
        // The corrected rate is in the C form, e.g. "0.5". Read with the C reader, it is shown in
        // the locale's form through TwoDecimalsText; an unreadable text is shown as it stands.
        const std::optional<double> rate = CLocaleNumberReader().ReadNumber(corrected.LRateBox);
        LRateBox->setText(rate ? TwoDecimalsText(*rate)
                               : QString::fromStdString(corrected.LRateBox));
    }
    for (std::size_t k = 0; k < Check1.size(); ++k) {
        // The ticks are always set from the corrected values.
        Check1[k]->setChecked(corrected.Check1[k] == 1);
    }
}

} // namespace talverwick
