/*
 * Holds the root folders of browsable drives in a combo box. Filling the list and selecting the
 * drive that holds a path both block its signals; when no drive holds the path, the first is
 * chosen.
 */
#include "drive_list.h"

#include "public.h"

#include <QSignalBlocker>

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {}

void DriveList::setDrives(const QStringList& roots) {
    const QSignalBlocker quiet(this);
    clear();
    addItems(roots);
}

QString DriveList::drive() const {
    return currentText();
}

void DriveList::selectDriveOf(const QString& path) {
    QStringList roots;
    for (int index = 0; index < count(); ++index) {
        roots.append(itemText(index));
    }
    const QSignalBlocker quiet(this);
    const int index = findText(DriveHolding(path, roots));
    setCurrentIndex(index >= 0 ? index : 0);
}
