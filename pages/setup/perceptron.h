// The training setup page: the learning rule, rate, hit criterion, epochs, printouts, ending
// methods, starting ranges, threshold training and pattern order, with the run buttons, the
// five status boxes and the progress bar of a training run.
#pragma once

#include <array>
#include <memory>

#include "learning_rules.h"
#include "locale_box_numbers.h"
#include "trainer_app.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace talverwick {

class SetupRunDisplay;
class StatusBoxes;
class UpDownSpinner;
struct SetupBoxes;

class Perceptron final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::Perceptron;
    // Design size of the page and design places of its frame controls, in twips.
    static constexpr FrameDesign kFrame{
        14055, 9705, {0, 8985, 13620, 330}, {13620, 0, 330, 9000}, {13560, 8955, 390, 360}};

    // The page load: sizes the network for the loaded shape when NewRunFlag is 1 and puts
    // the default settings in place.
    explicit Perceptron(TrainerApp& app);
    ~Perceptron() override;

    // The page activation: recomputes or hides the status boxes, refreshes the labels and
    // lays the frame out again.
    void OnActivated() override;

private:
    void CreateTitles();
    void CreateRuleGroup();
    void CreateRateGroup();
    void CreateHitGroup();
    void CreateEpochGroups();
    void CreateEndingGroup();
    void CreateRepeatGroup();
    void CreateStartGroups();
    void CreateTrainingChoiceGroups();
    void CreateSettingsLabels();
    void CreateRunButtons();
    void CreateRunDisplay();
    void SetKeyboardOrder();
    void PutDefaultsInPlace();
    void PutDefaultSettings();
    void ShowKeptSettings(const SetupRecord& record);
    void PutCarriedSettings(const CarriedSettings& carried);
    void ShowBoxes(const SetupBoxes& boxes);

    QGroupBox* CreateGroup(const char* name, const QString& title, int left, int top, int width,
                           int height);
    QRadioButton* CreateOption(QGroupBox* group, const char* name, const QString& caption, int top);
    QLineEdit* CreateBox(QGroupBox* group, const char* name, const QString& designText, int width);
    QPushButton* CreateButton(const char* name, const QString& caption, int top);
    QLabel* CreateLabel(const char* name, int left, int top, int width, int height = 270);

    void ChooseRule(std::size_t index);
    void CheckMaximumEpochs();
    void RefreshLabels();
    void RefreshStatusBoxes();
    void RefreshShowNetwork();
    StatusLines CurrentStatus() const;
    void TrainFromBoxes(bool continueRun);
    bool ChooseRunRandom(bool continueRun, std::unique_ptr<RandomSource>& seeded);
    SetupBoxes BoxesFromControls() const;
    void WriteCorrections(const SetupBoxes& given, const SetupBoxes& corrected);

    NetworkState& State() const { return App().State(); }

    // Titles and the file.
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* FileLabel = nullptr;
    // Settings read by the driver when a run starts.
    // One option per learning rule, in the order of the rule table.
    std::array<QRadioButton*, kLearningRules.size()> OptionDelta{};
    QLineEdit* LRateBox = nullptr;
    QSlider* LRateSlider = nullptr;
    QLineEdit* MinErrorBox = nullptr;
    QSlider* MinErrorSlider = nullptr;
    QLineEdit* SweepsBox = nullptr;
    UpDownSpinner* SweepsUpDown = nullptr;
    QLineEdit* PrintSweepsBox = nullptr;
    UpDownSpinner* PrintSweepsUpDown = nullptr;
    std::array<QCheckBox*, 2> Check1{};
    // With it ticked every Start Training draws from a fresh sequence of the seed in SeedBox.
    QCheckBox* RepeatableStarts = nullptr;
    QLabel* SeedLabel = nullptr;
    QLineEdit* SeedBox = nullptr;
    // Settings written into the state at once.
    QRadioButton* OptionDefaultWts = nullptr;
    QRadioButton* OptionNoDefaultWts = nullptr;
    QRadioButton* OptionDefaultBias = nullptr;
    QRadioButton* OptionNoDefaultBias = nullptr;
    QRadioButton* OptionFreeze = nullptr;
    QRadioButton* OptionNoFreeze = nullptr;
    QRadioButton* OptionNotRandom = nullptr;
    QRadioButton* OptionRandom = nullptr;
    // The settings in force for random starts.
    QLabel* WeightTitle = nullptr;
    QLabel* MaxWtLabel = nullptr;
    QLabel* MinWtLabel = nullptr;
    QLabel* WtSignLabel = nullptr;
    QLabel* BiasTitle = nullptr;
    QLabel* MaxBiasLabel = nullptr;
    QLabel* MinBiasLabel = nullptr;
    QLabel* BiasSignLabel = nullptr;
    // The run.
    QPushButton* StartTraining = nullptr;
    QPushButton* Continue = nullptr;
    QPushButton* TestRecall = nullptr;
    QPushButton* ShowNetwork = nullptr; // opens the network view while a network exists
    QPushButton* StopTraining = nullptr;
    QPushButton* Command2 = nullptr;
    std::unique_ptr<StatusBoxes> Picture1;
    QProgressBar* EpochProgress = nullptr;

    LocaleBoxNumberReader numbers_;
    std::unique_ptr<SetupRunDisplay> display_;
};

} // namespace talverwick
