/*
 * Shows a folder as a chain of open items from the file-system root down to it, with its
 * subfolders as closed items beneath the last one. SetPath cleans the path and rebuilds the whole
 * tree through Fill, which adds each item with AddFolder. OpenItem puts SetPath off until later
 * through the event loop.
 */
#include "dir_list.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace talverwick::uninstall {

namespace {

constexpr int kPathRole = Qt::UserRole;

// folder and every folder above it, the root first.
QStringList FolderChain(const QString& folder) {
    QStringList chain{folder};
    // For a root, QFileInfo::path() returns the root itself, which ends the loop. "/a/b" gives
    // "/a", then "/", then "/" again, so the chain is "/", "/a", "/a/b".
    for (QString parent = QFileInfo(folder).path(); parent != chain.first();
         parent = QFileInfo(parent).path()) {
        chain.prepend(parent);
    }
    return chain;
}

} // namespace

DirList::DirList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(14);
    connect(this, &QTreeWidget::itemActivated, this, &DirList::OpenItem);
}

void DirList::SetPath(const QString& folder) {
    // The path is made absolute and cleaned so that the same folder written differently compares
    // equal to path_ and emits nothing.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const bool differs = clean != path_;
    path_ = clean;
    // The tree is refilled even when the path is unchanged, so setting the same folder again shows
    // subfolders made or removed since.
    Fill();
    if (differs) {
        emit PathChanged(path_);
    }
}

void DirList::Fill() {
    clear();
    QTreeWidgetItem* current = nullptr;
    for (const QString& folder : FolderChain(path_)) {
        current = AddFolder(current, folder, true);
    }
    const QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
    const QDir dir(path_);
    for (const QString& name : dir.entryList(filters, QDir::Name | QDir::IgnoreCase)) {
        AddFolder(current, dir.filePath(name), false);
    }
    expandAll();
    setCurrentItem(current);
}

QTreeWidgetItem* DirList::AddFolder(QTreeWidgetItem* parent, const QString& folder, bool open) {
    const QString name = QFileInfo(folder).fileName();
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, name.isEmpty() ? QDir::toNativeSeparators(folder) : name);
    item->setData(0, kPathRole, folder);
    item->setIcon(0, style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
    return item;
}

// The list is rebuilt once the activation is over, since the item must outlive its signal.
void DirList::OpenItem(QTreeWidgetItem* item) {
    const QString folder = item->data(0, kPathRole).toString();
    QMetaObject::invokeMethod(
        this, [this, folder] { SetPath(folder); }, Qt::QueuedConnection);
}

} // namespace talverwick::uninstall
