#include "drive_list.h"

#include "public.h"

#include <QSignalBlocker>

namespace talverwick::uninstall {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {}

void DriveList::SetDrives(const QStringList& roots) {
    const QSignalBlocker quiet(this);
    clear();
    addItems(roots);
}

QString DriveList::Drive() const {
    return currentText();
}

void DriveList::SelectDriveOf(const QString& path) {
    QStringList roots;
    for (int index = 0; index < count(); ++index) {
        roots.append(itemText(index));
    }
    const QSignalBlocker quiet(this);
    const int index = findText(DriveHolding(path, roots));
    setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace talverwick::uninstall
