#pragma once

#include <QDialog>

class DirList;
class DriveList;
class FileList;
class Launcher;
class QLabel;
class QLineEdit;
class QPushButton;

// The browsing page, opened when the uninstaller was found nowhere: choosing a folder that holds
// it hands it back at once; Continue, Esc and the close box give up.
class NotFound : public QDialog {
    Q_OBJECT

public:
    explicit NotFound(Launcher& launcher);

    void reject() override;

private:
    void createControls();
    void createBrowsers();
    void layoutControls();
    void connectEvents();
    void load();
    void Drive1Change();
    void Dir1Change(const QString& path);
    void File1DblClick();
    void ContinueClick();
    void handBack(bool exeFound);

    Launcher& launcher_;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* SkippedText = nullptr; // the unsafe files of the uninstaller's name, when any
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QLineEdit* ExecutableText = nullptr;
    QPushButton* Continue = nullptr;
    bool handedBack_ = false;
};
