#include "file_list.h"

#include <QDir>

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::setPath(const QString& folder) {
    path_ = folder;
    refresh();
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern;
    refresh();
}

QString FileList::fileName() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->text() : QString();
}

// Name filters of QDir ignore letter case unless QDir::CaseSensitive is given.
void FileList::refresh() {
    clear();
    if (path_.isEmpty()) {
        return;
    }
    const QDir dir(path_);
    addItems(dir.entryList({pattern_}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}
