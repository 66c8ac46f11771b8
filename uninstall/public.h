#pragma once

#include <QString>
#include <QStringList>

class Platform;

// The launcher's program-wide items, owned by the Launcher and shared by its three forms.
struct Public {
    QString ExeName;        // the uninstaller's file name, "ST6UNST.EXE"
    QString LogPath;        // the installation log in the launcher's own folder
    QString ChosenExePath;  // full path of the uninstaller picked on the NotFound page
    qint16 ExeFound = 0;    // 1 = the NotFound page found the uninstaller, 0 = the user gave up
    qint16 BrowseStage = 0; // 0 = normal start, 1 = the NotFound page has been opened
};

// Title of every message the launcher shows.
inline constexpr const char* MessageTitle = "uninstall Talverwick Lite";

// Searches the folder tree below rootFolder for fileName and returns its full path, or empty
// text when it is not found or the search fails.
QString LocateFile(Platform& platform, const QString& rootFolder, const QString& fileName);

// folder, a native separator and name, joined as they stand: a drive root gives two separators.
QString JoinPath(const QString& folder, const QString& name);

// The root of the drive holding folder: "X:\" for a Windows drive path, the root folder otherwise.
QString DriveRoot(const QString& folder);

// Whether a file-list entry names the uninstaller; letter case does not count.
bool IsUninstallerName(const QString& entry, const QString& exeName);

// The command line as Windows sees it: the program in double quotes, then each argument, in
// double quotes unless it is an option such as "-n", separated by single spaces.
QString QuotedCommandLine(const QString& program, const QStringList& arguments);
