#pragma once

#include "platform.h"

#include <QString>
#include <QStringList>

// The launcher's program-wide items, owned by the Launcher and shared by its three forms.
struct Public {
    QString ExeName;        // the uninstaller's file name, "ST6UNST.EXE"
    QString LogPath;        // the installation log in the launcher's own folder
    QString ChosenExePath;  // full path of the uninstaller picked on the NotFound page
    qint16 ExeFound = 0;    // 1 = the NotFound page found the uninstaller, 0 = the user gave up
    qint16 BrowseStage = 0; // 0 = normal start, 1 = the NotFound page has been opened
    // Files of the uninstaller's name that were found but not started, each with the reason:
    // "<path> (<reason>)".
    QStringList SkippedCandidates;
};

// Title of every message the launcher shows.
inline constexpr const char* MessageTitle = "uninstall Talverwick Lite";

// Searches the folder tree below rootFolder for fileName and returns the full path of the first
// file accept takes (any file when accept is empty), or empty text when it is not found or the
// search fails.
QString LocateFile(Platform& platform, const QString& rootFolder, const QString& fileName,
                   const Platform::Acceptance& accept = {});

// folder, a native separator and name, joined as they stand: a drive root gives two separators.
QString JoinPath(const QString& folder, const QString& name);

// The root of the drive holding folder: "X:\" for a Windows drive path, the root folder otherwise.
QString DriveRoot(const QString& folder);

// The drives one can browse: the mount points, less the kernel's virtual file systems, and
// always the root of the drive that holds applicationFolder ("/" off Windows), sorted.
// In '/' separators.
QStringList DriveRoots(const QStringList& mountPoints, const QString& applicationFolder);

// The drive among roots that holds folder: the longest root folder lies in, or folder's own
// drive root when none does. In '/' separators.
QString DriveHolding(const QString& folder, const QStringList& roots);

// Where the whole-drive search starts: the mount point of the launcher's own folder (its drive
// root on Windows), in native separators.
QString SearchRoot(const QString& applicationFolder, const QStringList& mountPoints);

// Whether a file-list entry names the uninstaller; letter case does not count.
bool IsUninstallerName(const QString& entry, const QString& exeName);

// The command line as Windows sees it: the program in double quotes, then each argument, in
// double quotes unless it is an option such as "-n", separated by single spaces.
QString QuotedCommandLine(const QString& program, const QStringList& arguments);
