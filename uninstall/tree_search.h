#pragma once

#include <QString>
#include <QStringList>

// What a folder-tree search leaves out besides links, other file systems and unreadable folders.
struct TreeSearchLimits {
    QStringList skippedFolders; // full paths that are never entered
};

// The limits for a search of a whole drive: the kernel's virtual folders are never entered.
TreeSearchLimits DriveSearchLimits();

// Searches the tree below root for a regular file named fileName, letter case not counting, and
// returns its full path, or empty text when there is none. Folders are visited level by level in
// name order, so the match nearest the root wins. The search never follows symbolic links, stays
// on root's file system and skips folders it cannot read. Safe to run on any thread.
QString FindFileInTree(const QString& root, const QString& fileName,
                       const TreeSearchLimits& limits = {});
