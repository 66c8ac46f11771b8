// Generalize: replaces the training set of the network just trained by another training file
// with the same numbers of inputs and outputs, keeping the weights and thresholds, so the
// network can be tested on new patterns or trained further from where it stands.
#pragma once

#include <array>

#include "trainer_app.h"
#include "training_file.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talverwick {

class DirList;
class DriveList;
class FileList;

class Generalize final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::Generalize;
    // Design size of the page and design places of its frame controls, in twips.
    static constexpr FrameDesign kFrame{
        10905, 9915, {-15, 9195, 10500, 330}, {10455, 0, 330, 9210}, {10425, 9150, 375, 375}};
    explicit Generalize(TrainerApp& app);

private:
    void CreateExplanations();
    void CreateFileLists();
    void CreateInformationBoxes();
    void CreateButtons();
    void SetTabOrder();

    void CheckFile(const QString& name);
    void ShowNewFileInformation(const QString& name, const TrainingFileHeader& header);
    void ReadNewFileClicked();
    std::optional<TrainingFileHeader> ReadHeader(const QString& path);
    bool MatchesNetwork(const TrainingFileHeader& header) const;
    void critical(const QString& text);
    void warn(const QString& text);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* FileLabel = nullptr;
    DriveList* Drive2 = nullptr;
    DirList* Dir2 = nullptr;
    FileList* File2 = nullptr;
    std::array<QLabel*, 5> Label8{};
    std::array<QLineEdit*, 4> OutputText{};
    QPushButton* ReadNewFile = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace talverwick
