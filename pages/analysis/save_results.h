// SaveResults: choose a folder and a file name, tick the sections, and save the results
// report of the current network (see report_writer.h) as a text file.
#pragma once

#include <array>

#include "report_writer.h"
#include "trainer_app.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace talverwick {

class DirList;
class DriveList;
class FileList;

class SaveResults final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::SaveResults;
    // Design size of the page and design places of its frame controls, in twips.
    static constexpr FrameDesign kFrame{
        10635, 9405, {0, 8670, 10185, 330}, {10185, 0, 330, 8670}, {10140, 8625, 390, 390}};
    explicit SaveResults(TrainerApp& app);

    // The sections ticked now, by index.
    ReportSections ChosenSections() const;

private:
    void CreateHeadings();
    void CreateFileLists();
    void CreateNameButtons();
    void CreateSectionBoxes();
    void CreateSaveButtons();
    void SetTabOrder();

    void ChooseListedFile();
    void NameNewFile();
    void CreateNewFolder();
    void SaveFileClicked();
    bool ConfirmOverwrite();
    void WriteReportTo(const QString& path);
    void ShowFileName(const QString& caption, const QColor& background);
    void ListWrittenFile(const QString& path);
    void refuse(const QString& text);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QPushButton* FileButton = nullptr;
    QPushButton* DirButton = nullptr;
    QLabel* FileLabel = nullptr;
    QLabel* FileNameLabel = nullptr;
    QLabel* PropertyLabel = nullptr;
    std::array<QCheckBox*, kReportSectionCount> Check1{};
    QPushButton* SaveFile = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace talverwick
