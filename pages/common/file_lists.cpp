/*
 * Drive, folder and file lists that FileBrowser wires together. DriveRoots works out the drive
 * roots, and DriveList shows them, signalling only when the user picks a different entry. DirList
 * holds the current folder, rebuilds its entries from the root down, and emits PathChanged only
 * when the folder changes. FileList lists the matching files of the path it is given and keeps the
 * selection across a refresh. Paths are cleaned and made absolute before they are stored or
 * compared.
 */
#include "file_lists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace talverwick {

namespace {

// True for "C:" or "c:/x"; a single letter or empty text is false.
bool HasDriveLetter(const QString& path) {
    return path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
}

} // namespace

QStringList DriveRoots(const QStringList& mountTable, const QString& programFolder) {
    const QString folder = QDir::fromNativeSeparators(programFolder);
    // Example: "C:\Prog\bin" becomes "C:/Prog/bin", whose own root is "C:/"; a folder without a
    // drive letter uses the root folder.
    const QString ownRoot =
        HasDriveLetter(folder) ? folder.left(2) + QLatin1Char('/') : QDir::rootPath();
    QStringList roots{QDir::rootPath()};
    for (const QString& root : QStringList{ownRoot} + mountTable) {
        // Drive letters name the same drive in either case.
        const Qt::CaseSensitivity letterCase =
            HasDriveLetter(root) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Empty roots and duplicates are skipped; "c:/" after "C:/" counts as a duplicate, so the
        // first spelling stays.
        if (!root.isEmpty() && !roots.contains(root, letterCase)) {
            roots << root;
        }
    }
    // Sorting from the second entry keeps the root folder first.
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    Fill();
    // activated also fires when the same entry is chosen again; comparing with previous_ keeps
    // DriveChanged for real changes.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index != previous_) {
            previous_ = index;
            emit DriveChanged(Drive());
        }
    });
}

void DriveList::Fill() {
    QStringList mountTable;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are left out.
        if (volume.isValid() && volume.isReady()) {
            mountTable << volume.rootPath();
        }
    }
    for (const QString& root : DriveRoots(mountTable, QCoreApplication::applicationDirPath())) {
        // The shown text uses native separators, and the item data keeps the form that Drive and
        // SetDriveOf compare.
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QDir::toNativeSeparators(root),
                root);
    }
}

QString DriveList::Drive() const {
    return currentData().toString();
}

void DriveList::SetDriveOf(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    int best = 0;
    qsizetype bestLength = -1;
    for (int k = 0; k < count(); ++k) {
        const QString root = itemData(k).toString();
        // The root folder holds every path; any other root holds a path equal to it or starting
        // with it plus "/". The longest root that holds the path wins: with "/" and "/media/usb",
        // "/media/usb/data" picks "/media/usb". When none holds, entry 0 is chosen.
        const bool holds = clean == root || root == QDir::rootPath() ||
                           clean.startsWith(root.endsWith('/') ? root : root + '/');
        if (holds && root.size() > bestLength) {
            best = k;
            bestLength = root.size();
        }
    }
    // Signals are blocked during the change, and previous_ is updated so the next activation is
    // compared with this drive.
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
    previous_ = best;
}

void DriveList::AddFolderEntry(const QString& caption, const QString& folder) {
    addItem(style()->standardIcon(QStyle::SP_DirIcon), caption,
            QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, &DirList::OpenEntry);
}

bool DirList::SetPath(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QDir dir(clean);
    // A missing or unreadable folder leaves path_ and the entries as they were.
    if (!dir.exists() || !dir.isReadable()) {
        return false;
    }
    // The list is refilled even when the path is unchanged, so new subfolders show.
    const bool changed = clean != path_;
    path_ = clean;
    Fill();
    if (changed) {
        emit PathChanged(path_);
    }
    return true;
}

void DirList::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The way down from the root.
    QStringList chain;
    // Walks up with cdUp and prepends each folder, so the chain runs from the root: "/srv/data"
    // gives "/", "/srv", "/srv/data".
    for (QDir dir(path_);; dir.cdUp()) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot()) {
            break;
        }
    }
    int level = 0;
    for (const QString& folder : chain) {
        const QString name =
            QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        // Each level is indented two more blanks, so the current folder comes last in the chain
        // and its subfolders one step deeper.
        auto* item = new QListWidgetItem(open, QString(level * 2, QChar(' ')) + name, this);
        item->setData(Qt::UserRole, folder);
        ++level;
    }
    setCurrentRow(count() - 1);
    const QDir dir(path_);
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, QString(level * 2, QChar(' ')) + sub, this);
        // Each entry keeps its full path in Qt::UserRole, which OpenEntry passes to SetPath.
        item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
    }
}

void DirList::OpenEntry(QListWidgetItem* item) {
    if (item != nullptr) {
        SetPath(item->data(Qt::UserRole).toString());
    }
}

void DirList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenEntry(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

FileList::FileList(const QStringList& patterns, QWidget* parent)
    : QListWidget(parent), patterns_(patterns) {
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit FileClicked(item->text()); });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit FileDoubleClicked(item->text()); });
}

void FileList::SetPath(const QString& path) {
    // The path is stored even when the folder cannot be read; the listing is then empty.
    path_ = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    Refresh();
}

void FileList::Refresh() {
    // The selected name is read before clear, so a refresh keeps the selection while that file is
    // still listed.
    const QString selected = FileName();
    clear();
    const QDir dir(path_);
    // Without QDir::CaseSensitive the patterns ignore letter case. Files that cannot be read
    // are listed too: choosing one lets the reader say why it cannot be opened.
    addItems(dir.entryList(patterns_, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
    if (!selected.isEmpty()) {
        SelectFile(selected);
    }
}

QString FileList::FileName() const {
    const QListWidgetItem* item = currentItem();
    // A current item that is not selected counts as none.
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

QString FileList::FilePath() const {
    const QString name = FileName();
    return name.isEmpty() ? QString() : QDir(path_).filePath(name);
}

void FileList::SelectFile(const QString& name) {
    const auto found = findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        setCurrentItem(found.first());
    }
}

void FileList::keyPressEvent(QKeyEvent* event) {
    const QListWidgetItem* item = currentItem();
    // Enter acts like a double click on the current file; with no current item the key goes to the
    // list's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && item != nullptr) {
        emit FileDoubleClicked(item->text());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace talverwick
