#pragma once

#include <QWidget>

class Launcher;
class QLabel;

// The working form: checks for the installation log, finds the uninstaller and starts it.
class Uninstall : public QWidget {
    Q_OBJECT

public:
    explicit Uninstall(Launcher& launcher);

    // Shows the form and runs the whole search and start; ends the program unless the
    // NotFound page has to be opened.
    void loadStep();
    // After browsing: starts the uninstaller the NotFound page found, or says it is missing.
    void secondStage();

protected:
    // The launcher ends on its own after each step, so the close box is not needed.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void layoutControls();
    void runLoadStep();
    void runSecondStage();
    QString locateUninstaller();
    void startUninstaller(const QString& exePath);
    void failAndEnd();
    void tell(const QString& text);

    Launcher& launcher_;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
};
