/*
 * Lists the files of one folder that match a name pattern, hidden ones included. SetPath and
 * SetPattern each refill the list, so setting both lists the folder twice.
 */
#include "file_list.h"

#include <QDir>

namespace talverwick::uninstall {

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::SetPath(const QString& folder) {
    path_ = folder;
    Refresh();
}

void FileList::SetPattern(const QString& pattern) {
    pattern_ = pattern;
    Refresh();
}

QString FileList::FileName() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->text() : QString();
}

// Name filters of QDir ignore letter case unless QDir::CaseSensitive is given.
void FileList::Refresh() {
    clear();
    // With no folder set the list stays empty; QDir on an empty path would list the current
    // directory.
    if (path_.isEmpty()) {
        return;
    }
    const QDir dir(path_);
    addItems(dir.entryList({pattern_}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}

} // namespace talverwick::uninstall
