#pragma once

#include <QDialog>

class Launcher;
class QLabel;
class QPushButton;

// The startup form: asks whether to uninstall. Yes is the default button; Esc and the close
// box act like Cancel.
class Start : public QDialog {
    Q_OBJECT

public:
    explicit Start(Launcher& launcher);

    void reject() override;

private:
    void createControls();
    void layoutControls();
    void connectEvents();
    void YesClick();
    void CancelClick();

    Launcher& launcher_;
    QLabel* Label1 = nullptr;
    QPushButton* Yes = nullptr;
    QPushButton* Cancel = nullptr;
};
