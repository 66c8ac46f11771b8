/*
 * Proposes the current folder when it is a writable directory, else the user's home folder.
 */
#include "save_folder.h"

#include <QDir>
#include <QFileInfo>

namespace talverwick {

QString ProposedSaveFolder() {
    const QFileInfo current(QDir::currentPath());
    return current.isDir() && current.isWritable() ? current.absoluteFilePath() : QDir::homePath();
}

} // namespace talverwick
