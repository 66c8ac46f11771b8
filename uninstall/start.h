#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace talverwick::uninstall {

class Launcher;

// The startup form: asks whether to uninstall. Yes is the default button; Esc and the close
// box act like Cancel.
class Start : public QDialog {
    Q_OBJECT

public:
    explicit Start(Launcher& launcher);

    void reject() override;

private:
    void CreateControls();
    void LayoutControls();
    void ConnectEvents();
    void ConfirmUninstall();
    void CancelUninstall();

    Launcher& launcher_;
    QLabel* Label1 = nullptr;
    QPushButton* Yes = nullptr;
    QPushButton* Cancel = nullptr;
};

} // namespace talverwick::uninstall
