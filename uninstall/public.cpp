#include "public.h"

#include "platform.h"

#include <QDir>

QString LocateFile(Platform& platform, const QString& rootFolder, const QString& fileName) {
    try {
        return platform.searchTree(rootFolder, fileName);
    } catch (...) {
        return {};
    }
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder + QDir::separator() + name;
}

QString DriveRoot(const QString& folder) {
    const bool driveLetter =
        folder.size() >= 2 && folder.at(0).isLetter() && folder.at(1) == QLatin1Char(':');
    if (driveLetter) {
        return folder.left(2) + QLatin1Char('\\');
    }
    return QDir::toNativeSeparators(QDir::rootPath());
}

bool IsUninstallerName(const QString& entry, const QString& exeName) {
    return !entry.isEmpty() && entry.compare(exeName, Qt::CaseInsensitive) == 0;
}

QString QuotedCommandLine(const QString& program, const QStringList& arguments) {
    const QLatin1Char quote('"');
    QString line = quote + program + quote;
    for (const QString& argument : arguments) {
        line += QLatin1Char(' ');
        line += argument.startsWith(QLatin1Char('-')) ? argument : quote + argument + quote;
    }
    return line;
}
