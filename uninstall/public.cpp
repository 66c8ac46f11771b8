/*
 * Path helpers for the launcher. They work out which mounted drive holds the launcher's folder and
 * so where the whole-drive search starts, make a failed search read as not found, and build the
 * Windows command line. Paths are compared in '/' form: DriveRoots collects the candidate roots,
 * DriveHolding picks the longest one that contains a folder, and SearchRoot turns that pick back
 * into native separators.
 */
#include "public.h"

#include "platform.h"

#include <QDir>

#include <algorithm>

namespace {

// Drive letters name the same drive in either case; folders elsewhere count letter case.
Qt::CaseSensitivity CaseOf(const QString& root) {
    // Any colon counts, so "C:/" and "c:/" compare equal while "/Home" and "/home" do not.
    return root.contains(QLatin1Char(':')) ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

bool HasDriveLetter(const QString& path) {
    return path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
}

// path with '/' separators; a Windows drive path is turned so on every system.
QString Slashed(const QString& path) {
    if (HasDriveLetter(path)) {
        // Done by hand because QDir converts backslashes only on Windows; off Windows "C:\x" would
        // stay as it is.
        return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    return QDir::fromNativeSeparators(path);
}

// path with the separators of its kind: backslashes for a Windows drive path.
QString Native(const QString& path) {
    if (HasDriveLetter(path)) {
        return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    return QDir::toNativeSeparators(path);
}

bool LiesIn(const QString& folder, const QString& root) {
    if (folder.compare(root, CaseOf(root)) == 0) {
        return true;
    }
    // The trailing separator keeps a sibling with a longer name out: "/homer" does not lie in
    // "/home", while "/home/u" does. A root that already ends in '/', such as "/", is used as it
    // is.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return folder.startsWith(prefix, CaseOf(root));
}

// The kernel's virtual file systems hold nothing a user would browse to.
bool IsVirtualFolder(const QString& root) {
    for (const char* folder : {"/proc", "/sys", "/dev", "/run"}) {
        if (LiesIn(root, QString::fromLatin1(folder))) {
            return true;
        }
    }
    return false;
}

} // namespace

QString LocateFile(Platform& platform, const QString& rootFolder, const QString& fileName,
                   const Platform::Acceptance& accept) {
    try {
        return platform.searchTree(rootFolder, fileName, accept);
    } catch (...) {
        return {};
    }
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder + QDir::separator() + name;
}

QString DriveRoot(const QString& folder) {
    if (HasDriveLetter(folder)) {
        return folder.left(2) + QLatin1Char('\\');
    }
    return QDir::toNativeSeparators(QDir::rootPath());
}

QStringList DriveRoots(const QStringList& mountPoints, const QString& applicationFolder) {
    // The launcher's own drive root goes in first, so it is listed even when the mount table
    // misses it.
    QStringList roots{Slashed(DriveRoot(applicationFolder))};
    for (const QString& point : mountPoints) {
        const QString root = Slashed(point);
        // A root listed twice, or differing only in drive-letter case, is kept once.
        const bool listed = std::ranges::any_of(
            roots, [&](const QString& known) { return known.compare(root, CaseOf(root)) == 0; });
        if (!root.isEmpty() && !listed && !IsVirtualFolder(root)) {
            roots.append(root);
        }
    }
    // Sorting ignores case so drive letters sort alike; off Windows "/" comes before every other
    // root, since each one starts with it.
    roots.sort(Qt::CaseInsensitive);
    return roots;
}

QString DriveHolding(const QString& folder, const QStringList& roots) {
    const QString clean = QDir::cleanPath(Slashed(folder));
    QString best;
    for (const QString& root : roots) {
        // The longest root wins: for "/home/u/app" with roots "/" and "/home", both contain it and
        // "/home" is taken.
        if (LiesIn(clean, root) && root.size() > best.size()) {
            best = root;
        }
    }
    // This is reached when roots is empty or holds no drive of the folder, e.g. "D:/x" against
    // only "C:/".
    return best.isEmpty() ? Slashed(DriveRoot(clean)) : best;
}

QString SearchRoot(const QString& applicationFolder, const QStringList& mountPoints) {
    return Native(DriveHolding(applicationFolder, DriveRoots(mountPoints, applicationFolder)));
}

bool IsUninstallerName(const QString& entry, const QString& exeName) {
    return !entry.isEmpty() && entry.compare(exeName, Qt::CaseInsensitive) == 0;
}

QString QuotedCommandLine(const QString& program, const QStringList& arguments) {
    const QLatin1Char quote('"');
    QString line = quote + program + quote;
    for (const QString& argument : arguments) {
        line += QLatin1Char(' ');
        // Arguments starting with '-' stay bare: with "-n" and "C:\a\b.log" the line ends in -n
        // "C:\a\b.log".
        line += argument.startsWith(QLatin1Char('-')) ? argument : quote + argument + quote;
    }
    return line;
}
