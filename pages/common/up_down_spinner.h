// An up-down spinner bound to a text box: two small arrow buttons beside the box that step
// the whole number in it. The box itself accepts any typed text.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace talverwick {

class UpDownSpinner final : public QWidget {
    Q_OBJECT
public:
    // A spinner for `box` over minimum..maximum in steps of `step`. The Up and Down keys in
    // the box step it too. `name` is the spinner's object name.
    UpDownSpinner(QLineEdit* box, const char* name, int minimum, int maximum, int step,
                  QWidget* parent);

    // Steps the box's number up (+1) or down (-1) by one step, staying within the range.
    // A box text that is not a whole number within the range starts from the nearest valid
    // value; a text that is not a number at all starts from the value last written.
    void StepBy(int direction);

    // Sets the range; the box text is not touched.
    void SetRange(int minimum, int maximum);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Step() const { return step_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* CreateArrow(Qt::ArrowType arrow, const QString& accessibleName);
    int StartValue() const;

    QLineEdit* box_;
    int minimum_;
    int maximum_;
    int step_;
    int last_; // the value last written, or the box's design value
};

} // namespace talverwick
