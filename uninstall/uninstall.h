#pragma once

#include <QWidget>

class QLabel;

namespace talverwick::uninstall {

class Launcher;

// The working form: checks for the installation log, finds the uninstaller and starts it.
class Uninstall : public QWidget {
    Q_OBJECT

public:
    explicit Uninstall(Launcher& launcher);

    // Shows the form and runs the whole search and start; ends the program unless the
    // NotFound page has to be opened.
    void SearchAndStart();
    // After browsing: starts the uninstaller the NotFound page found, or says it is missing.
    void FinishAfterBrowsing();

protected:
    // The launcher ends on its own after each step, so the close box is not needed.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void LayoutControls();
    // The steps themselves; any failure they throw ends the program with the error message.
    void TrySearchAndStart();
    void TryFinishAfterBrowsing();
    QString LocateUninstaller();
    void StartUninstaller(const QString& exePath);
    void FailAndEnd();
    void Tell(const QString& text);

    Launcher& launcher_;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
};

} // namespace talverwick::uninstall
