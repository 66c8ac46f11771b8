#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What a folder-tree search leaves out besides links, other file systems and unreadable folders.
struct TreeSearchLimits {
    QStringList skippedFolders; // full paths that are never entered
};

// The limits for a search of a whole drive: the kernel's virtual folders are never entered.
TreeSearchLimits DriveSearchLimits();

// Searches the tree below root for regular files named fileName, letter case not counting, and
// returns the full path of the first one that accept takes (every one when accept is empty), or
// empty text when there is none. Folders are visited level by level in name order, and the files
// of one folder in name order, so the match nearest the root comes first. The search never
// follows symbolic links, stays on root's file system and skips folders it cannot read. Safe to
// run on any thread; accept is called on the thread that searches.
QString FindFileInTree(const QString& root, const QString& fileName,
                       const TreeSearchLimits& limits = {},
                       const std::function<bool(const QString&)>& accept = {});
