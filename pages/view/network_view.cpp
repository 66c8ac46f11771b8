/*
 * Builds the Network View window: four panes that draw straight from the application's
 * NetworkState, plus the choosers, checkboxes and buttons around them. A networkChanged signal
 * from the app leads to a full Refresh, which rebuilds the chooser lists when the network's shape
 * changed, fits the picture choices and repaints everything. While a run goes, a timer polls the
 * app's printout count, and RefreshLive repaints only what the weights change, as often as the
 * RepaintThrottle allows. The panes hold a reference to the app's state, not a copy, so each paint
 * shows the network at that moment. The filling_ flag keeps programmatic chooser changes from
 * feeding back into ReadChoosers.
 */
#include "network_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "learning_step.h"
#include "learning_step_text.h"
#include "message_boxes.h"
#include "save_folder.h"

namespace talverwick {

namespace {

// Weights whose values the weights pane's accessible description lists one by one.
constexpr std::int64_t kDescribedWeights = 2048;
// The smallest cell of the Hinton diagram on screen; wider networks scroll.
constexpr double kMinimumCell = 3.0;

// An input past `inputs` names the unit's threshold: with 4 inputs, (2, 5) gives "threshold of
// unit 2". The tooltip and the accessible description both use this, so they name weights alike.
QString WeightName(std::int32_t unit, std::int32_t input, std::int32_t inputs) {
    return input > inputs ? QStringLiteral("threshold of unit %1").arg(unit)
                          : QStringLiteral("unit %1, input %2").arg(unit).arg(input);
}

} // namespace

// The pattern space: a click on a pattern chooses it for the learning step.
class PatternSpacePane final : public QWidget {
public:
    // `state_` is a reference to the app's state, so that state must outlive the pane.
    PatternSpacePane(const NetworkState& state, QWidget* parent) : QWidget(parent), state_(state) {
        setAttribute(Qt::WA_OpaquePaintEvent); // the pane paints every pixel itself
        setMinimumSize(260, 220);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // Set by the view before each update; the pane draws them as given and does not fit them
    // itself.
    PictureChoices Choices;
    std::int32_t Highlight = 0;
    // Receives the clicked pattern's number; when empty, clicks do nothing.
    std::function<void(std::int32_t)> Clicked;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintPatternSpace(painter, QRectF(rect()), state_, Choices, Highlight);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // PatternNear returns 0 when no pattern lies within 9 pixels, so a click on empty space is
        // ignored.
        const std::int32_t p = PatternNear(state_, Choices, QRectF(rect()), event->position(), 9.0);
        if (p > 0 && Clicked) {
            Clicked(p);
        }
    }

private:
    const NetworkState& state_;
};

// The weights: a Hinton diagram (hover shows a weight's exact value) or receptive fields.
class WeightsPane final : public QWidget {
public:
    WeightsPane(const NetworkState& state, QWidget* parent) : QWidget(parent), state_(state) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }
    bool Fields = false;
    // Only a starting value: Refresh calls Fit from the view's constructor, which replaces it
    // before the first paint.
    double Cell = 12.0;

    // Sizes the pane for the network and the width it is given.
    void Fit(int width) {
        // The fixed size matters because the scroll area does not resize its widget. When
        // HintonCell keeps cells at the minimum, a wide network gets a pane wider than the
        // viewport, and the scroll bars appear.
        Cell = HintonCell(state_, width, kMinimumCell);
        const QSizeF size = WeightsSize(state_, Cell, Fields);
        setFixedSize(static_cast<int>(std::ceil(size.width())),
                     static_cast<int>(std::ceil(size.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintWeights(painter, QRectF(rect()), state_, Cell, Fields);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            // Receptive fields have no single weight under the pointer, so field mode never shows
            // a value. WeightAt gives nothing off the cells.
            const auto cell = Fields ? std::nullopt : WeightAt(state_, Cell, help->pos());
            if (cell) {
                // Input N + 1 is the threshold, read from OutputUnits at the 1-based unit number.
                // Any other input is a connection weight.
                const double w =
                    cell->Input > state_.NumInputs
                        ? state_.OutputUnits[static_cast<std::size_t>(cell->Unit)].Threshold
                        : state_.Weights(cell->Input, cell->Unit).Weight;
                QToolTip::showText(
                    help->globalPos(),
                    QStringLiteral("%1: %2").arg(
                        WeightName(cell->Unit, cell->Input, state_.NumInputs), ExactText(w)),
                    this);
            } else {
                // Hides any tooltip left from a previous cell, so a stale value is not shown over
                // a gap.
                QToolTip::hideText();
                event->ignore();
            }
            return true;
        }
        return QWidget::event(event);
    }

private:
    const NetworkState& state_;
};

// Draws the error curve; the checkbox sets LogAxis before asking for a repaint.
class ErrorCurvePane final : public QWidget {
public:
    ErrorCurvePane(const NetworkState& state, QWidget* parent) : QWidget(parent), state_(state) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(260, 160);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    bool LogAxis = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintErrorCurve(painter, QRectF(rect()), state_, LogAxis);
    }

private:
    const NetworkState& state_;
};

// The order matters here. The clock starts before the throttle is given times from it.
// seenPrintouts_ is taken before the timer can fire, so printouts from before opening cause no
// extra repaint. Refresh comes last because it needs every control, and it may close the new view
// at once.
NetworkView::NetworkView(TrainerApp& app) : QWidget(nullptr), app_(app) {
    // Refresh calls close() when the network cannot be shown, and with this attribute that also
    // deletes the view.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("NetworkView"));
    setWindowTitle(QStringLiteral("Network View -- Talverwick Lite"));
    // The default chooser is a native save dialog; SetPicturePathChooser can replace it.
    choosePath_ = [](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Picture"), proposed,
                                            QStringLiteral("PNG picture (*.png);;SVG drawing "
                                                           "(*.svg)"));
    };
    clock_.start();
    CreateControls();
    SetKeyboardOrder();
    connect(&app_, &TrainerApp::networkChanged, this, &NetworkView::OnNetworkChanged);
    runTimer_ = new QTimer(this);
    // Polls no faster than the throttle's smallest repaint interval.
    runTimer_->setInterval(static_cast<int>(RepaintThrottle::kMinIntervalMs));
    connect(runTimer_, &QTimer::timeout, this, &NetworkView::CatchUpWithPrintouts);
    seenPrintouts_ = app_.Printouts();
    if (app_.RunInProgress()) {
        runTimer_->start();
    }
    resize(1180, 820);
    Refresh();
}

NetworkView::~NetworkView() = default;

void NetworkView::CreateControls() {
    const NetworkState& state = app_.State();
    auto* grid = new QGridLayout(this);

    // Pattern space.
    auto* spaceBox = new QGroupBox(QStringLiteral("Pattern space"), this);
    auto* spaceLayout = new QVBoxLayout(spaceBox);
    auto* choosers = new QHBoxLayout;
    // The buddy sends the label's & shortcut to the chooser. The accessible name is the caption
    // without & and ':', so "&Anchor pattern:" gives "Anchor pattern". The explicit names set just
    // below replace these.
    const auto addChooser = [&](QWidget* chooser, const QString& caption, const char* name) {
        chooser->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, spaceBox);
        label->setBuddy(chooser);
        chooser->setAccessibleName(
            QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        choosers->addWidget(label);
        choosers->addWidget(chooser);
    };
    XInput = new QComboBox(spaceBox);
    YInput = new QComboBox(spaceBox);
    UnitChoice = new QComboBox(spaceBox);
    AnchorPattern = new QSpinBox(spaceBox);
    addChooser(XInput, QStringLiteral("&X:"), "XInput");
    addChooser(YInput, QStringLiteral("&Y:"), "YInput");
    addChooser(UnitChoice, QStringLiteral("&Unit:"), "UnitChoice");
    addChooser(AnchorPattern, QStringLiteral("&Anchor pattern:"), "AnchorPattern");
    XInput->setAccessibleName(QStringLiteral("Input on the x axis"));
    YInput->setAccessibleName(QStringLiteral("Input on the y axis"));
    UnitChoice->setAccessibleName(QStringLiteral("Output unit"));
    AnchorPattern->setAccessibleName(QStringLiteral("Anchor pattern for the other inputs"));
    choosers->addStretch(1);
    spaceLayout->addLayout(choosers);
    PatternSpace = new PatternSpacePane(state, spaceBox);
    PatternSpace->setObjectName(QStringLiteral("PatternSpace"));
    PatternSpace->setAccessibleName(QStringLiteral("Pattern space"));
    PatternSpace->Clicked = [this](std::int32_t p) { ChoosePattern(p); };
    spaceLayout->addWidget(PatternSpace, 1);
    AnchorNote = new QLabel(spaceBox);
    AnchorNote->setObjectName(QStringLiteral("AnchorNote"));
    AnchorNote->setWordWrap(true);
    spaceLayout->addWidget(AnchorNote);
    grid->addWidget(spaceBox, 0, 0);

    // Weights.
    auto* weightsBox = new QGroupBox(QStringLiteral("Weights"), this);
    auto* weightsLayout = new QVBoxLayout(weightsBox);
    FieldView = new QCheckBox(QStringLiteral("Show each unit's weights as a &picture"), weightsBox);
    FieldView->setObjectName(QStringLiteral("FieldView"));
    FieldView->setAccessibleName(QStringLiteral("Show each unit's weights as a picture"));
    weightsLayout->addWidget(FieldView);
    WeightsScroll = new QScrollArea(weightsBox);
    WeightsScroll->setObjectName(QStringLiteral("WeightsScroll"));
    WeightsScroll->setAccessibleName(QStringLiteral("Weights"));
    // Kept false so the pane keeps the fixed size Fit gives it instead of being stretched to the
    // viewport.
    WeightsScroll->setWidgetResizable(false);
    Weights = new WeightsPane(state, WeightsScroll);
    Weights->setObjectName(QStringLiteral("Weights"));
    Weights->setAccessibleName(QStringLiteral("Weights diagram"));
    WeightsScroll->setWidget(Weights);
    weightsLayout->addWidget(WeightsScroll, 1);
    grid->addWidget(weightsBox, 0, 1);

    // Error curve.
    auto* curveBox = new QGroupBox(QStringLiteral("Error curve"), this);
    auto* curveLayout = new QVBoxLayout(curveBox);
    LogScale = new QCheckBox(QStringLiteral("&Logarithmic SSE axis"), curveBox);
    LogScale->setObjectName(QStringLiteral("LogScale"));
    LogScale->setAccessibleName(QStringLiteral("Logarithmic SSE axis"));
    curveLayout->addWidget(LogScale);
    ErrorCurve = new ErrorCurvePane(state, curveBox);
    ErrorCurve->setObjectName(QStringLiteral("ErrorCurve"));
    ErrorCurve->setAccessibleName(QStringLiteral("Error curve: total SSE against epochs"));
    curveLayout->addWidget(ErrorCurve, 1);
    grid->addWidget(curveBox, 1, 0);

    // One learning step.
    auto* stepBox = new QGroupBox(QStringLiteral("One learning step, explained"), this);
    auto* stepLayout = new QVBoxLayout(stepBox);
    auto* stepRow = new QHBoxLayout;
    StepPatternBox = new QSpinBox(stepBox);
    StepPatternBox->setObjectName(QStringLiteral("StepPattern"));
    StepPatternBox->setAccessibleName(QStringLiteral("Pattern of the learning step"));
    auto* stepLabel = new QLabel(QStringLiteral("Patter&n (or click one):"), stepBox);
    stepLabel->setBuddy(StepPatternBox);
    stepRow->addWidget(stepLabel);
    stepRow->addWidget(StepPatternBox);
    stepRow->addStretch(1);
    stepLayout->addLayout(stepRow);
    StepExplained = new QPlainTextEdit(stepBox);
    StepExplained->setObjectName(QStringLiteral("StepExplained"));
    StepExplained->setAccessibleName(QStringLiteral("The learning step written out"));
    StepExplained->setReadOnly(true);
    StepExplained->setLineWrapMode(QPlainTextEdit::NoWrap);
    StepExplained->setTabChangesFocus(true);
    stepLayout->addWidget(StepExplained, 1);
    grid->addWidget(stepBox, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SavePictureButton = new QPushButton(QStringLiteral("&Save Picture..."), this);
    SavePictureButton->setObjectName(QStringLiteral("SavePicture"));
    SavePictureButton->setAccessibleName(QStringLiteral("Save Picture"));
    CloseView = new QPushButton(QStringLiteral("&Close"), this);
    CloseView->setObjectName(QStringLiteral("CloseView"));
    CloseView->setAccessibleName(QStringLiteral("Close"));
    buttons->addWidget(SavePictureButton);
    buttons->addWidget(CloseView);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // These signals also fire on clear, addItems and setCurrentIndex. ReadChoosers ignores them
    // while filling_ is set.
    for (QComboBox* combo : {XInput, YInput, UnitChoice}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ReadChoosers(); });
    }
    connect(AnchorPattern, &QSpinBox::valueChanged, this, [this] { ReadChoosers(); });
    // RefreshStep moves the highlight to the new pattern, and the update redraws its circle.
    connect(StepPatternBox, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) {
            RefreshStep();
            PatternSpace->update();
        }
    });
    connect(FieldView, &QCheckBox::toggled, this, [this](bool on) {
        Weights->Fields = on;
        // Refits because WeightsSize differs between the Hinton diagram and the receptive fields.
        Weights->Fit(WeightsScroll->viewport()->width());
        Weights->update();
    });
    connect(LogScale, &QCheckBox::toggled, this, [this](bool on) {
        ErrorCurve->LogAxis = on;
        ErrorCurve->update();
    });
    connect(SavePictureButton, &QPushButton::clicked, this, [this] { SaveChosenPicture(); });
    connect(CloseView, &QPushButton::clicked, this, &QWidget::close);
}

// Chains the widgets pairwise, from the x chooser to Close. The array holds const pointers, so
// each one is cast back for setTabOrder.
void NetworkView::SetKeyboardOrder() {
    const QWidget* order[] = {
        XInput,   YInput,         UnitChoice,    AnchorPattern,     FieldView, WeightsScroll,
        LogScale, StepPatternBox, StepExplained, SavePictureButton, CloseView};
    for (std::size_t k = 1; k < std::size(order); ++k) {
        setTabOrder(const_cast<QWidget*>(order[k - 1]), const_cast<QWidget*>(order[k]));
    }
}

std::int32_t NetworkView::StepPattern() const {
    return StepPatternBox->value();
}

QString NetworkView::StepText() const {
    return StepExplained->toPlainText();
}

// Marks the present printouts as seen and records a repaint in the throttle, so the timer does not
// redo this repaint. Setting stepTextAt_ one interval before zero makes the next RefreshLive
// rewrite the step text whatever the clock reads.
void NetworkView::OnNetworkChanged() {
    seenPrintouts_ = app_.Printouts();
    throttle_.Repainted(clock_.elapsed());
    // A run's printouts are looked at while it goes; the change that ends it shows at once.
    if (app_.RunInProgress()) {
        runTimer_->start();
    } else {
        runTimer_->stop();
    }
    stepTextAt_ = -kStepTextIntervalMs;
    Refresh();
}

// With no new printouts it returns at once. When the throttle refuses, seenPrintouts_ stays
// behind, so a later tick tries again and the last printout of a burst is still shown.
void NetworkView::CatchUpWithPrintouts() {
    if (app_.Printouts() == seenPrintouts_) {
        return;
    }
    if (throttle_.Printout(clock_.elapsed())) {
        seenPrintouts_ = app_.Printouts();
        RefreshLive();
    }
}

// Lists are rebuilt only when a count changes, so the user's place survives ordinary refreshes.
// filling_ stays set throughout, so the index and value changes made here reach neither
// ReadChoosers nor the step pane.
void NetworkView::FillChoosers() {
    const NetworkState& state = app_.State();
    filling_ = true;
    if (state.NumInputs != shownInputs_) {
        XInput->clear();
        YInput->clear();
        QStringList names;
        names.reserve(state.NumInputs);
        for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
            names << QStringLiteral("Input %1").arg(i);
        }
        XInput->addItems(names);
        if (state.NumInputs >= 2) {
            YInput->addItems(names);
        } else {
            YInput->addItem(QStringLiteral("Response"));
        }
        shownInputs_ = state.NumInputs;
    }
    if (state.NumOutputs != shownOutputs_) {
        UnitChoice->clear();
        for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
            UnitChoice->addItem(QStringLiteral("Output %1").arg(j));
        }
        shownOutputs_ = state.NumOutputs;
    }
    if (state.NumPatterns != shownPatterns_) {
        // setRange also clamps the box's present value into the new range.
        AnchorPattern->setRange(1, std::max(1, state.NumPatterns));
        StepPatternBox->setRange(1, std::max(1, state.NumPatterns));
        shownPatterns_ = state.NumPatterns;
    }
    // After a shape change, out-of-range choices go back to their defaults: InputX 5 on a network
    // with 3 inputs becomes input 1.
    choices_ = FittedChoices(state, choices_);
    XInput->setCurrentIndex(choices_.InputX - 1);
    YInput->setCurrentIndex(choices_.InputY > 0 ? choices_.InputY - 1 : 0);
    UnitChoice->setCurrentIndex(choices_.Unit - 1);
    AnchorPattern->setValue(choices_.Anchor);
    // The choosers matter only where there is a choice.
    XInput->setEnabled(state.NumInputs > 2);
    YInput->setEnabled(state.NumInputs > 2);
    UnitChoice->setEnabled(state.NumOutputs > 1);
    AnchorPattern->setEnabled(state.NumInputs > 2);
    FieldView->setEnabled(HasReceptiveFields(state.NumInputs));
    // Unchecking emits toggled, whose handler turns fields off in the pane and refits it.
    if (!FieldView->isEnabled()) {
        FieldView->setChecked(false);
    }
    filling_ = false;
}

// Gathers what the choosers show and fits it into choices_. It skips the calls made while
// FillChoosers or its own write-back is setting the choosers.
void NetworkView::ReadChoosers() {
    if (filling_) {
        return;
    }
    const NetworkState& state = app_.State();
    PictureChoices wanted = choices_;
    wanted.InputX = XInput->currentIndex() + 1;
    // With one input, InputY 0 means the y axis shows the response.
    wanted.InputY = state.NumInputs >= 2 ? YInput->currentIndex() + 1 : 0;
    wanted.Unit = UnitChoice->currentIndex() + 1;
    wanted.Anchor = AnchorPattern->value();
    // If X and Y are 1 and 2 and the user sets X to 2, Y takes 1 and the axes swap. If the user
    // instead sets Y to 1, X is unchanged and so takes the old Y, 2.
    if (wanted.InputX == wanted.InputY) {
        // The same input on both axes: the other axis takes the input the first one left.
        if (wanted.InputX != choices_.InputX) {
            wanted.InputY = choices_.InputX;
        } else {
            wanted.InputX = choices_.InputY;
        }
    }
    choices_ = FittedChoices(state, wanted);
    // Writes the fitted choices back with filling_ set, so these setCurrentIndex calls do not
    // re-enter.
    filling_ = true;
    XInput->setCurrentIndex(choices_.InputX - 1);
    if (choices_.InputY > 0) {
        YInput->setCurrentIndex(choices_.InputY - 1);
    }
    filling_ = false;
    Refresh();
}

// setValue emits valueChanged, which rewrites the step and moves the highlight; choosing the
// pattern already shown emits nothing. Focus follows the click, so the keyboard can step on from
// there.
void NetworkView::ChoosePattern(std::int32_t p) {
    StepPatternBox->setValue(p);
    StepPatternBox->setFocus(Qt::MouseFocusReason);
}

// On a network that does not match its training set, or with no patterns, inputs or outputs, the
// window closes, which deletes it, and nothing below runs.
void NetworkView::Refresh() {
    const NetworkState& state = app_.State();
    if (!state.NetworkMatchesTrainingSet() || state.NumPatterns < 1 || state.NumInputs < 1 ||
        state.NumOutputs < 1) {
        close();
        return;
    }
    // Counted here and in RefreshLive; Refreshes() reports the count.
    ++refreshes_;
    FillChoosers();
    PatternSpace->Choices = choices_;
    PatternSpace->Highlight = StepPatternBox->value();
    if (state.NumInputs > 2) {
        AnchorNote->setText(
            QStringLiteral("Inputs not on the axes are held at the values of pattern %1.")
                .arg(choices_.Anchor));
    } else if (state.NumInputs == 1) {
        AnchorNote->setText(QStringLiteral("One input: the y axis is the unit's response."));
    } else {
        AnchorNote->setText(QString());
    }
    PatternSpace->setAccessibleDescription(
        QStringLiteral("Output unit %1 over input %2 and %3; %4 patterns")
            .arg(choices_.Unit)
            .arg(choices_.InputX)
            .arg(choices_.InputY > 0 ? QStringLiteral("input %1").arg(choices_.InputY)
                                     : QStringLiteral("its response"))
            .arg(state.NumPatterns));
    // Refitted on every refresh because the shape may have changed since the last fit.
    Weights->Fit(WeightsScroll->viewport()->width());
    RefreshWeightsDescription();
    RefreshStep();
    PatternSpace->update();
    Weights->update();
    ErrorCurve->update();
}

// A printout during a run: the shape and the choices stay as they are; the panes and the step
// follow the weights. The weights' description catches up when the run ends.
void NetworkView::RefreshLive() {
    // A change of shape or training set since the choosers were filled needs the full Refresh.
    const NetworkState& state = app_.State();
    if (!state.NetworkMatchesTrainingSet() || shownInputs_ != state.NumInputs ||
        shownOutputs_ != state.NumOutputs || shownPatterns_ != state.NumPatterns) {
        Refresh();
        return;
    }
    ++refreshes_;
    const std::int64_t now = clock_.elapsed();
    // The step text is rewritten at most once per interval. With stepTextAt_ at 900, a printout at
    // 1000 skips it and one at 1150 rewrites it.
    if (now - stepTextAt_ >= kStepTextIntervalMs) {
        stepTextAt_ = now;
        RefreshStep();
    }
    PatternSpace->update();
    Weights->update();
    ErrorCurve->update();
}

void NetworkView::RefreshStep() {
    const NetworkState& state = app_.State();
    const std::int32_t p = StepPatternBox->value();
    // A pattern outside 1..NumPatterns leaves the pane empty instead of explaining a step that
    // does not exist.
    if (p < 1 || p > state.NumPatterns) {
        StepExplained->clear();
        return;
    }
    PatternSpace->Highlight = p;
    // The step is explained for the output unit chosen for the pattern space.
    const LearningStep step = ExplainLearningStep(state, p, choices_.Unit);
    StepExplained->setPlainText(LearningStepText(step, state.HitCriterion));
}

// Lists weights unit by unit, each unit's threshold after its inputs, stopping after
// kDescribedWeights. With 10 outputs and 784 inputs (7850 weights), units 1 and 2 are listed in
// full (1570), unit 3 gives 478, and the text ends "and 5802 more".
void NetworkView::RefreshWeightsDescription() {
    const NetworkState& state = app_.State();
    QStringList parts;
    std::int64_t listed = 0;
    // Computed in 64 bits so the product of two large counts cannot overflow.
    const std::int64_t total = std::int64_t(state.NumOutputs) * (state.NumInputs + 1);
    for (std::int32_t j = 1; j <= state.NumOutputs && listed < kDescribedWeights; ++j) {
        for (std::int32_t i = 1; i <= state.NumInputs + 1 && listed < kDescribedWeights; ++i) {
            const double w = i > state.NumInputs
                                 ? state.OutputUnits[static_cast<std::size_t>(j)].Threshold
                                 : state.Weights(i, j).Weight;
            parts << QStringLiteral("%1: %2").arg(WeightName(j, i, state.NumInputs), ExactText(w));
            ++listed;
        }
    }
    QString text = parts.join(QStringLiteral("; "));
    if (listed < total) {
        text +=
            QStringLiteral("; and %1 more (hover over a square for its value)").arg(total - listed);
    }
    Weights->setAccessibleDescription(text);
}

// Proposes network.png in the suggested folder. An empty answer from the chooser cancels. A
// failure reported by SavePicture is shown as an exclamation message; success shows nothing.
void NetworkView::SaveChosenPicture() {
    const QString proposed = QDir(ProposedSaveFolder()).filePath(QStringLiteral("network.png"));
    const QString path = choosePath_(this, proposed);
    if (path.isEmpty()) {
        return;
    }
    if (const std::optional<QString> failure = SavePicture(path, app_.State(), choices_)) {
        MessageRequest request;
        request.icon = MessageIcon::Exclamation;
        request.title = QStringLiteral("Save Picture");
        request.text = *failure;
        app_.Message(this, request);
    }
}

// Gives the app a factory that creates a new view for each call.
void RegisterNetworkView(TrainerApp& app) {
    app.RegisterNetworkView([](TrainerApp& owner) -> QWidget* { return new NetworkView(owner); });
}

} // namespace talverwick
