// ProbeNetwork: presents single training patterns to the trained network and collects, newest
// first, a record of each pattern's inputs, responses, desired outputs and errors, which can be
// printed and cleared.
#pragma once

#include <optional>

#include "trainer_app.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace talverwick {

class UpDownSpinner;

class ProbeNetwork final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::ProbeNetwork;
    // Design size of the page and design places of its frame controls, in twips.
    static constexpr FrameDesign kFrame{
        10770, 9495, {-15, 8760, 10365, 330}, {10335, 0, 330, 8775}, {10290, 8730, 375, 375}};
    explicit ProbeNetwork(TrainerApp& app);

    // The record as its bytes stand: blocks with CR LF line ends, the newest first.
    QString Record() const;
    // The spinner follows a new training set of the same shape.
    void OnActivated() override;

private:
    void CreateHeading();
    void CreatePatternChoice();
    void CreateRecord();
    void CreateButtons();
    void SetTabOrder();

    void probe();
    bool FollowTrainingSet();
    std::optional<std::int32_t> ChosenPattern();
    void PrintRecord();
    void ClearRecord();

    std::int32_t inputsAtLoad_ = 0;  // NumInputs when the page opened
    std::int32_t outputsAtLoad_ = 0; // NumOutputs when the page opened

    QLabel* Label2 = nullptr;
    QLabel* PatternLabel = nullptr;
    QLineEdit* PatternBox = nullptr;
    UpDownSpinner* PatternUpDown = nullptr;
    QPushButton* PatternOK = nullptr;
    QPlainTextEdit* ResultsText = nullptr;
    QPushButton* PrintResults = nullptr;
    QPushButton* ClearText = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace talverwick
