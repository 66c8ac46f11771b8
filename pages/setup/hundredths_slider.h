// Sliders whose positions stand for hundredths of the number in the text box beside them.
#pragma once

#include <QString>

#include <optional>

class QLineEdit;
class QSlider;
class QWidget;

namespace talverwick {

// Tick marks stand every this many positions.
inline constexpr int kSliderTickInterval = 50;

// A horizontal slider of positions 0..maximum: an arrow key moves one position, a page key
// `pageStep` positions, tick marks below every 50 positions.
QSlider* CreateHundredthsSlider(QWidget* parent, const char* name, int maximum, int pageStep);

// The box text for a slider position: position / 100 in the shortest decimal form ("0.5",
// "0.05", "2").
QString SliderBoxText(int position);

// The slider position for a box text: its number x 100 rounded to a whole position (halves to
// the even neighbour) and kept within 0..maximum; nothing when the text is not a number.
std::optional<int> SliderPositionOf(const QString& boxText, int maximum);

// Writes the slider's value into `box` whenever the slider moves, by mouse (also while the
// thumb is dragged) or by keys. Typing into the box never moves the slider.
void ConnectSliderToBox(QSlider* slider, QLineEdit* box);

// Puts `slider` where the box's number stands, without writing the box: the box keeps its
// design text ("0.50", not "0.5").
void PlaceSliderFromBox(QSlider* slider, const QLineEdit* box);

} // namespace talverwick
