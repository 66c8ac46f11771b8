// The "Network View" window: the network in force seen four ways, following it through runs,
// resets, new training files and new shapes. Pattern space with the decision boundary of one
// output unit, the weights, the error curve, and one learning step written out with the present
// numbers.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "network_picture.h"
#include "repaint_throttle.h"
#include "trainer_app.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace talverwick {

class PatternSpacePane;
class WeightsPane;
class ErrorCurvePane;

// Asks where "Save Picture..." writes; an empty answer cancels. Tests put a double here.
using PicturePathChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

class NetworkView final : public QWidget {
    Q_OBJECT
public:
    explicit NetworkView(TrainerApp& app);
    ~NetworkView() override;

    // The choices of the pattern space as the choosers hold them.
    PictureChoices Choices() const { return choices_; }
    // The pattern whose learning step is written out.
    std::int32_t StepPattern() const;
    // How often the view has brought its panes up to date.
    int Refreshes() const { return refreshes_; }
    // The text of the learning-step pane.
    QString StepText() const;

    void SetPicturePathChooser(PicturePathChooser chooser) { choosePath_ = std::move(chooser); }

    // Brings every pane up to date with the network in force now.
    void Refresh();
    // During a run: repaints when printouts came since the last repaint and the throttle
    // allows it. A timer calls it every kMinIntervalMs while a run goes.
    void CatchUpWithPrintouts();
    // The least time between two updates of the learning-step text during a run: numbers that
    // change faster cannot be read, and the text is the dearest part to redo.
    static constexpr std::int64_t kStepTextIntervalMs = 250;

private:
    void CreateControls();
    void SetKeyboardOrder();
    void OnNetworkChanged();
    void FillChoosers();
    void ReadChoosers();
    void ChoosePattern(std::int32_t p);
    void RefreshLive();
    void RefreshStep();
    void RefreshWeightsDescription();
    void SaveChosenPicture();

    TrainerApp& app_;
    PictureChoices choices_;
    RepaintThrottle throttle_;
    QElapsedTimer clock_;
    QTimer* runTimer_ = nullptr;
    std::uint64_t seenPrintouts_ = 0;
    std::int64_t stepTextAt_ = -kStepTextIntervalMs;
    int refreshes_ = 0;
    std::int32_t shownInputs_ = -1;
    std::int32_t shownOutputs_ = -1;
    std::int32_t shownPatterns_ = -1;
    bool filling_ = false;
    PicturePathChooser choosePath_;

    QComboBox* XInput = nullptr;
    QComboBox* YInput = nullptr;
    QComboBox* UnitChoice = nullptr;
    QSpinBox* AnchorPattern = nullptr;
    QLabel* AnchorNote = nullptr;
    PatternSpacePane* PatternSpace = nullptr;
    QCheckBox* FieldView = nullptr;
    QScrollArea* WeightsScroll = nullptr;
    WeightsPane* Weights = nullptr;
    QCheckBox* LogScale = nullptr;
    ErrorCurvePane* ErrorCurve = nullptr;
    QSpinBox* StepPatternBox = nullptr;
    QPlainTextEdit* StepExplained = nullptr;
    QPushButton* SavePictureButton = nullptr;
    QPushButton* CloseView = nullptr;
};

// Tells `app` how to create the network view.
void RegisterNetworkView(TrainerApp& app);

} // namespace talverwick
