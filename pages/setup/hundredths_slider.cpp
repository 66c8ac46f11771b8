/*
 * Ties a horizontal slider to a text box at one position per hundredth of the box's number. The
 * box is rewritten on every slider move, and the slider is placed from the box without echoing
 * back. SliderBoxText and SliderPositionOf are the two conversions between them.
 */
#include "hundredths_slider.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

#include "box_numbers.h"
#include "number_forms.h"

namespace talverwick {

QSlider* CreateHundredthsSlider(QWidget* parent, const char* name, int maximum, int pageStep) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(pageStep);
    slider->setTickInterval(kSliderTickInterval);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QString SliderBoxText(int position) {
    return ShortestForm(position / 100.0);
}

std::optional<int> SliderPositionOf(const QString& boxText, int maximum) {
    const std::optional<double> value = ParseBoxNumber(boxText);
    if (!value) {
        return std::nullopt;
    }
    // "0.125" gives 12.5, which rounds to 12; "0.375" gives 38; "3" against a maximum of 200 gives
    // 300, clamped to 200.
    const double position = std::clamp(RoundHalfEven(*value * 100.0), 0.0, double(maximum));
    return static_cast<int>(position);
}

void ConnectSliderToBox(QSlider* slider, QLineEdit* box) {
    QObject::connect(slider, &QSlider::valueChanged, box,
                     [box](int position) { box->setText(SliderBoxText(position)); });
}

void PlaceSliderFromBox(QSlider* slider, const QLineEdit* box) {
    if (const std::optional<int> position = SliderPositionOf(box->text(), slider->maximum())) {
        // Blocks valueChanged, so the handler set up by ConnectSliderToBox does not rewrite the
        // box in the shortest form.
        const QSignalBlocker quiet(slider);
        slider->setValue(*position);
    }
}

} // namespace talverwick
