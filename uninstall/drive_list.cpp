#include "drive_list.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace {

// The kernel's virtual file systems hold nothing a user would browse to.
bool IsVirtualFolder(const QString& root) {
    for (const char* folder : {"/proc", "/sys", "/dev", "/run"}) {
        const QString prefix = QString::fromLatin1(folder);
        if (root == prefix || root.startsWith(prefix + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

QStringList DriveRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() &&
            !IsVirtualFolder(root) && !roots.contains(root)) {
            roots.append(root);
        }
    }
    roots.sort(Qt::CaseInsensitive);
    return roots;
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    addItems(DriveRoots());
}

QString DriveList::drive() const {
    return currentText();
}

void DriveList::selectDriveOf(const QString& path) {
    const QSignalBlocker quiet(this);
    const int index = findText(QStorageInfo(path).rootPath());
    setCurrentIndex(index >= 0 ? index : 0);
}
