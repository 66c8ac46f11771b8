// The page that sets the range and sign from which random starting values are drawn. One
// class serves both the weight page and the threshold page; a RangePageDesign holds all in
// which they differ.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "frame_design.h"
#include "random_start.h"
#include "trainer_app.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace talverwick {

// One sign choice of a range page.
struct SignChoice {
    const char* Name;    // object name of the option button
    const char* Caption; // with its access key
    const char* Sign;    // "Pos", "Neg" or "Both"
};

// Everything in which the two range pages differ.
struct RangePageDesign {
    const char* WindowCaption;
    const char* Heading; // Label1
    const char* MinLabelName;
    const char* MinLabelCaption;
    const char* MaxLabelName;
    const char* MaxLabelCaption;
    const char* MinBoxName;
    const char* MaxBoxName;
    // The default range: the boxes show it with two decimals when the page opens, and
    // "Use Default Settings" and a refused range restore it.
    StartRange Default;
    const char* MinSliderName;
    const char* MaxSliderName;
    int SliderPageStep;
    const char* SignFrameCaption;
    std::array<SignChoice, 3> Signs; // positive, negative, both
    const char* NegativeMinimumMessage;
    FrameDesign Frame;
    // The three fields of the network state the page writes.
    double NetworkState::*MinField;
    double NetworkState::*MaxField;
    std::string NetworkState::*SignField;
};

class RangePage : public TrainerPage {
    Q_OBJECT
public:
    // The page load: the sign becomes "Both" at once and the sliders stand where the boxes'
    // design texts put them.
    RangePage(TrainerApp& app, const RangePageDesign& design);
    ~RangePage() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateHeading();
    void CreateRangeRow(bool maximum, int top);
    void CreateSignFrame();
    void CreateButtons();
    void SetKeyboardOrder();
    void PutDesignValuesInPlace();

    void UseTheseSettings();
    void UseDefaultSettings();
    std::optional<double> BoxNumber(QLineEdit* box, const QString& which);
    void RestoreDefaultRange();

    NetworkState& State() const { return App().State(); }

    const RangePageDesign& design_;
    QLabel* Label1 = nullptr;
    QLabel* minLabel_ = nullptr;
    QLabel* maxLabel_ = nullptr;
    QLineEdit* minBox_ = nullptr;
    QLineEdit* maxBox_ = nullptr;
    QSlider* minSlider_ = nullptr;
    QSlider* maxSlider_ = nullptr;
    std::array<QRadioButton*, 3> signOptions_{};
    QPushButton* UseButton = nullptr;
    QPushButton* ExitButton = nullptr;
};

} // namespace talverwick
