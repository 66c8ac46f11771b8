#pragma once

#include <QComboBox>

// A drop-down list of the drives (mounted file systems) one can browse, by their root folders.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    void setDrives(const QStringList& roots); // fills the list with these root folders
    QString drive() const;                    // the chosen drive's root folder
    void selectDriveOf(const QString& path);  // selects the drive holding path, quietly
};
