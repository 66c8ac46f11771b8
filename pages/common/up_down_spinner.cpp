/*
 * Steps the whole number in a line edit with two auto-repeating arrow buttons and with the box's
 * own Up and Down keys. Both routes end in StepBy, which takes its start from StartValue, adds or
 * takes one step, clamps to the range and writes the box. last_ keeps the value last written and
 * is the start whenever the box text is not a number.
 */
#include "up_down_spinner.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "box_numbers.h"
#include "number_forms.h"

namespace talverwick {

UpDownSpinner::UpDownSpinner(QLineEdit* box, const char* name, int minimum, int maximum, int step,
                             QWidget* parent)
    : QWidget(parent), box_(box), minimum_(minimum), maximum_(maximum), step_(step),
      last_(minimum) {
    // Must come before the arrows are named, since their object names are this name plus "Up" or
    // "Down", e.g. "SweepsUpDownUp".
    setObjectName(QString::fromLatin1(name));
    // last_ was set to the minimum first, so an unreadable design text starts at the minimum; a
    // design text of "1000" in 1..50000 makes last_ 1000.
    last_ = StartValue();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString what = box->accessibleName();
    QToolButton* up = CreateArrow(Qt::UpArrow, tr("Step up: %1").arg(what));
    up->setObjectName(objectName() + QStringLiteral("Up"));
    up->setToolTip(tr("Adds %1 to the number in the box").arg(step));
    up->setWhatsThis(
        tr("Adds %1 to the number in the box. The Up key in the box does the same.").arg(step));
    QToolButton* down = CreateArrow(Qt::DownArrow, tr("Step down: %1").arg(what));
    down->setObjectName(objectName() + QStringLiteral("Down"));
    down->setToolTip(tr("Takes %1 from the number in the box").arg(step));
    down->setWhatsThis(
        tr("Takes %1 from the number in the box. The Down key in the box does the same.")
            .arg(step));
    layout->addWidget(up);
    layout->addWidget(down);
    box_->installEventFilter(this);
}

QToolButton* UpDownSpinner::CreateArrow(Qt::ArrowType arrow, const QString& accessibleName) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus); // the Up and Down keys in the box do the same
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setAccessibleName(accessibleName);
    const int direction = arrow == Qt::UpArrow ? 1 : -1;
    connect(button, &QToolButton::clicked, this, [this, direction] { StepBy(direction); });
    return button;
}

int UpDownSpinner::StartValue() const {
    const std::optional<double> typed = ParseBoxNumber(box_->text());
    if (!typed) {
        return last_;
    }
    // Halves round to the even neighbour, then the value is clamped: in 1..50000, "12.5" gives 12,
    // "13.5" gives 14 and "0" gives 1.
    const double nearest = std::clamp(RoundHalfEven(*typed), double(minimum_), double(maximum_));
    return static_cast<int>(nearest);
}

void UpDownSpinner::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A reversed range collapses to its minimum: SetRange(10, 5) gives 10..10.
    maximum_ = std::max(minimum, maximum);
    last_ = std::clamp(last_, minimum_, maximum_);
}

void UpDownSpinner::StepBy(int direction) {
    // Summed in long long so a start near the int limits plus one step cannot overflow before
    // clamping; 49950 plus a step of 100 gives 50050, clamped to 50000.
    const long long next = static_cast<long long>(StartValue()) + direction * step_;
    last_ = static_cast<int>(std::clamp<long long>(next, minimum_, maximum_));
    box_->setText(QString::number(last_));
}

bool UpDownSpinner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // Returning true swallows the key, so the line edit does not also move its cursor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace talverwick
