// The load page, the one the trainer opens with: the student browses drives and folders,
// double-clicks a training file, sees its shape and goes on to the setup page.
#pragma once

#include <array>

#include "trainer_app.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talverwick {

class DirList;
class DriveList;
class FileList;

class LoadFile final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::LoadFile;
    // Design size of the page and design places of its frame controls, in twips.
    static constexpr FrameDesign kFrame{
        10785, 9540, {0, 8805, 10335, 330}, {10335, 0, 330, 8805}, {10275, 8760, 405, 390}};

    // The page load: the lists start in the process's current folder; nothing is read yet.
    // The drive list ends with the application's examples folder, when it has one.
    explicit LoadFile(TrainerApp& app);

    // Reads the training file at `path` as if it had been double-clicked: the lists move to
    // its folder with the file selected, and the page shows its shape or the reader's message.
    // A network file (.tvn) is opened as OpenNetworkFile does.
    void OpenFile(const QString& path);

    // Opens the saved network at `path` and goes on to the setup page, which shows it as it
    // was saved; a refused file shows the reader's message and changes nothing.
    void OpenNetworkFile(const QString& path);

private:
    void CreateTitles();
    void CreateFileLists();
    void CreateInformationRows();
    void CreateButtons();
    void SetKeyboardOrder();

    void ReadFile(const QString& name);
    void ReadPath(const QString& path, const QString& name);
    void ShowShape();
    void GoToNextPage();
    void ChooseNetworkFile();

    QLabel* Label1 = nullptr;
    QLabel* FileLabel = nullptr;
    QLabel* Label3 = nullptr;
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    std::array<QLabel*, 5> Label8{};
    std::array<QLineEdit*, 4> OutputText{};
    QPushButton* NextPage = nullptr;
    QPushButton* OpenNetwork = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace talverwick
