#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talverwick::uninstall {

class DirList;
class DriveList;
class FileList;
class Launcher;

// The browsing page, opened when the uninstaller was found nowhere: choosing a folder that holds
// it hands it back at once; Continue, Esc and the close box give up.
class NotFound : public QDialog {
    Q_OBJECT

public:
    explicit NotFound(Launcher& launcher);

    void reject() override;

private:
    void CreateControls();
    void CreateBrowsers();
    void LayoutControls();
    void ConnectEvents();
    void Load();
    void OpenChosenDrive();
    void CheckFolderForUninstaller(const QString& path);
    void ShowChosenFileName();
    void GiveUp();
    void HandBack(bool exeFound);

    Launcher& launcher_;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* skippedText_ = nullptr; // the unsafe files of the uninstaller's name, when any
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QLineEdit* ExecutableText = nullptr;
    QPushButton* Continue = nullptr;
    bool handedBack_ = false;
};

} // namespace talverwick::uninstall
