#pragma once

#include <QComboBox>

namespace talverwick::uninstall {

// A drop-down list of the drives (mounted file systems) one can browse, by their root folders.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    void SetDrives(const QStringList& roots); // fills the list with these root folders
    QString Drive() const;                    // the chosen drive's root folder
    void SelectDriveOf(const QString& path);  // selects the drive holding path, quietly
};

} // namespace talverwick::uninstall
