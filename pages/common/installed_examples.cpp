/*
 * Locates the examples folder beside the program folder, returning its absolute path or empty text
 * when it is missing.
 */
#include "installed_examples.h"

#include <QDir>
#include <QFileInfo>

namespace talverwick {

QString InstalledExamplesFolder(const QString& programFolder) {
    const QFileInfo folder(
        QDir::cleanPath(programFolder + QStringLiteral("/" TALVERWICK_EXAMPLES_FROM_PROGRAMS)));
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

} // namespace talverwick
