/*
 * Builds a page where the user chooses a minimum, a maximum and a sign, and writes them into the
 * shared network state through the member pointers of a RangePageDesign. The constructor creates
 * the heading, two rows of caption, text box and slider, a group of three sign options and the two
 * buttons; only then can it set the tab order and load the design's defaults, because both use
 * those widgets. Clicking a sign option writes the sign at once. The range is written only by the
 * two buttons, and Enter in either box clicks the Use button.
 */
#include "range_page.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

#include "form_frame.h"
#include "hundredths_slider.h"
#include "number_forms.h"
#include "page_parts.h"
#include "product.h"
#include "twips.h"

namespace talverwick {

namespace {

// Left inset of every row; it is also subtracted twice from the client width, so rows keep the
// same margin on the right.
constexpr int kMargin = 480;
// Top position of both sliders, passed to CreateHundredthsSlider.
constexpr int kSliderMaximum = 500;
constexpr int kBoxWidth = 1200;
constexpr int kBoxHeight = 360;
constexpr int kButtonWidth = 3600;
constexpr int kButtonHeight = 540;

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

RangePage::RangePage(TrainerApp& app, const RangePageDesign& design)
    : TrainerPage(app, design.Frame), design_(design) {
    setWindowTitle(Text(design.WindowCaption));
    CreateHeading();
    // Each row is laid out from its top: the caption at top, the slider at top + 360 and the box
    // at top + 420, so these two tops keep the rows 1560 apart.
    CreateRangeRow(false, 2040);
    CreateRangeRow(true, 3600);
    CreateSignFrame();
    CreateButtons();
    SetKeyboardOrder();
    PutDesignValuesInPlace();
}

RangePage::~RangePage() = default;

void RangePage::CreateHeading() {
    Label1 = new QLabel(Text(design_.Heading), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font = Label1->font();
    // The heading is bold and 1.2 times the label's default point size.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setBold(true);
    Label1->setFont(font);
    PlaceInTwips(Label1, kMargin, 480, design_.Frame.ClientWidth() - 2 * kMargin, 1080);
}

// A caption, a text box below it and a slider beside the box.
void RangePage::CreateRangeRow(bool maximum, int top) {
    // The row spans the client width less both margins; for example, a client width of 9000 leaves
    // 8040.
    const int width = design_.Frame.ClientWidth() - 2 * kMargin;
    auto* label =
        new QLabel(Text(maximum ? design_.MaxLabelCaption : design_.MinLabelCaption), this);
    label->setObjectName(Text(maximum ? design_.MaxLabelName : design_.MinLabelName));
    PlaceInTwips(label, kMargin, top, width, 300);

    auto* box = new QLineEdit(this);
    box->setObjectName(Text(maximum ? design_.MaxBoxName : design_.MinBoxName));
    // Drops the '&' access-key markers, so "Set The &Minimum ..." becomes the plain name "Set The
    // Minimum ...".
    box->setAccessibleName(label->text().remove(QChar('&')));
    PlaceInTwips(box, kMargin, top + 420, kBoxWidth, kBoxHeight);
    label->setBuddy(box);
    // The lambda reads UseButton only when Return is pressed, so it works even though
    // CreateButtons creates that button after this row.
    connect(box, &QLineEdit::returnPressed, this, [this] { UseButton->click(); });

    QSlider* slider =
        CreateHundredthsSlider(this, maximum ? design_.MaxSliderName : design_.MinSliderName,
                               kSliderMaximum, design_.SliderPageStep);
    slider->setAccessibleName(box->accessibleName());
    // The slider starts 240 to the right of the box and takes the rest of the row, width -
    // kBoxWidth - 240.
    PlaceInTwips(slider, kMargin + kBoxWidth + 240, top + 360, width - kBoxWidth - 240, 540);
    ConnectSliderToBox(slider, box);

    (maximum ? maxLabel_ : minLabel_) = label;
    (maximum ? maxBox_ : minBox_) = box;
    (maximum ? maxSlider_ : minSlider_) = slider;
}

void RangePage::CreateSignFrame() {
    auto* frame = new QGroupBox(Text(design_.SignFrameCaption), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    PlaceInTwips(frame, kMargin, 5280, 5400, 1680);
    // signOptions_ and design_.Signs both hold three entries, so k indexes both.
    for (std::size_t k = 0; k < signOptions_.size(); ++k) {
        const SignChoice& choice = design_.Signs[k];
        auto* option = new QRadioButton(Text(choice.Caption), frame);
        option->setObjectName(Text(choice.Name));
        option->setAccessibleName(PlainCaption(Text(choice.Caption)));
        // The options stack 390 apart inside the frame, at tops of 420, 810 and 1200.
        PlaceInTwips(option, 240, 420 + static_cast<int>(k) * 390, 4920, 300);
        connect(option, &QRadioButton::clicked, this,
                [this, sign = choice.Sign] { State().*design_.SignField = sign; });
        signOptions_[k] = option;
    }
}

void RangePage::CreateButtons() {
    // Right-aligns both buttons with the right margin.
    const int left = design_.Frame.ClientWidth() - kMargin - kButtonWidth;
    UseButton = new QPushButton(QStringLiteral("&Use These Settings"), this);
    UseButton->setObjectName(QStringLiteral("UseButton"));
    PlaceInTwips(UseButton, left, 5520, kButtonWidth, kButtonHeight);
    ExitButton = new QPushButton(QStringLiteral("Use &Default Settings"), this);
    ExitButton->setObjectName(QStringLiteral("ExitButton"));
    PlaceInTwips(ExitButton, left, 6300, kButtonWidth, kButtonHeight);
    for (QPushButton* button : {UseButton, ExitButton}) {
        // With autoDefault set, Enter pressed while a button has the focus clicks that button.
        button->setAutoDefault(true);
    }
    connect(UseButton, &QPushButton::clicked, this, &RangePage::UseTheseSettings);
    connect(ExitButton, &QPushButton::clicked, this, &RangePage::UseDefaultSettings);
}

void RangePage::SetKeyboardOrder() {
    QWidget* const order[] = {minBox_,         minSlider_,      maxBox_,
                              maxSlider_,      signOptions_[0], signOptions_[1],
                              signOptions_[2], UseButton,       ExitButton};
    // Links each widget to the one after it, so Tab runs through the list from the minimum box to
    // the Exit button.
    for (std::size_t k = 1; k < std::size(order); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
    minBox_->setFocus();
}

void RangePage::PutDesignValuesInPlace() {
    minBox_->setText(TwoDecimalsText(design_.Default.Min));
    maxBox_->setText(TwoDecimalsText(design_.Default.Max));
    // Writes the design's default sign into the state as the page loads. The checked option is the
    // third, which is the "both" choice in the order Signs lists them.
    State().*design_.SignField = design_.Default.Sign;
    signOptions_[2]->setChecked(true);
    PlaceSliderFromBox(maxSlider_, maxBox_);
    PlaceSliderFromBox(minSlider_, minBox_);
    Frame().ApplyLoadRule();
}

// Esc closes the page without storing anything further.
void RangePage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TrainerPage::keyPressEvent(event);
}

void RangePage::UseTheseSettings() {
    // The minimum is checked first. If it is not a number, the maximum is never parsed and the
    // focus stays in the minimum box.
    const std::optional<double> minimum = BoxNumber(minBox_, QStringLiteral("minimum"));
    if (!minimum) {
        return;
    }
    const std::optional<double> maximum = BoxNumber(maxBox_, QStringLiteral("maximum"));
    if (!maximum) {
        return;
    }
    NetworkState& state = State();
    // Both values are stored before the checks below, so a negative minimum or a reversed range
    // briefly reaches the state before it is corrected.
    state.*design_.MinField = *minimum;
    state.*design_.MaxField = *maximum;
    if (*minimum < 0.0) {
        App().Message(this,
                      {MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok,
                       QString::fromLatin1(kProgramTitle), Text(design_.NegativeMinimumMessage)});
        // For example, -0.3 becomes 0.3 in the state and the box shows ShortestForm(0.3). The page
        // stays open so the user can press Use again.
        state.*design_.MinField = std::fabs(*minimum);
        minBox_->setText(ShortestForm(std::fabs(*minimum)));
        return;
    }
    // This is reached only with a minimum of 0 or more. For example, min 1.5 and max 0.5 restores
    // the default range and keeps the page open; the answer to the OK/Cancel message is not read.
    if (*maximum < *minimum) {
        App().Message(this, {MessageIcon::Critical, MessageButtons::OkCancel, MessageAnswer::Ok,
                             QString::fromLatin1(kProgramTitle),
                             QStringLiteral("Maximum cannot be less than minimum.\r"
                                            "The default range has been restored.")});
        RestoreDefaultRange();
        return;
    }
    close();
}

// The number in `box`, or nothing after telling the user that it is not one.
std::optional<double> RangePage::BoxNumber(QLineEdit* box, const QString& which) {
    // An empty optional from ParseBoxNumber means the text is not a number.
    if (const std::optional<double> value = ParseBoxNumber(box->text())) {
        return value;
    }
    App().Message(this, {MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok,
                         QString::fromLatin1(kProgramTitle),
                         QStringLiteral("Please enter a number for the %1, for example %2.")
                             .arg(which, TwoDecimalsText(0.25))});
    // Selecting the text lets the user type over the refused entry at once.
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

void RangePage::RestoreDefaultRange() {
    NetworkState& state = State();
    state.*design_.MinField = design_.Default.Min;
    state.*design_.MaxField = design_.Default.Max;
    // The restored defaults are shown in ShortestForm, while PutDesignValuesInPlace shows them
    // with two decimals.
    minBox_->setText(ShortestForm(design_.Default.Min));
    maxBox_->setText(ShortestForm(design_.Default.Max));
    // The sliders follow the restored box texts. The sign and its options are left as they were.
    PlaceSliderFromBox(minSlider_, minBox_);
    PlaceSliderFromBox(maxSlider_, maxBox_);
}

// Writes all three defaults, sign included, and closes without touching the boxes or the options.
void RangePage::UseDefaultSettings() {
    NetworkState& state = State();
    state.*design_.MinField = design_.Default.Min;
    state.*design_.MaxField = design_.Default.Max;
    state.*design_.SignField = design_.Default.Sign;
    close();
}

} // namespace talverwick
