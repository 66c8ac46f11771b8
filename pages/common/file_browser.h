// The drive, folder and file lists with which a page browses the file system, as one control
// the page places: a drive list on top, the folder list below it and the file list at the
// foot, all of one width, wired together.
#pragma once

#include <QWidget>

namespace talverwick {

class DirList;
class DriveList;
class FileList;
class TrainerApp;

// How a page names and places its three lists. Places are in twips within the page.
struct FileBrowserDesign {
    const char* DriveName; // objectName of the drive list, e.g. "Drive1"
    const char* DirName;   // of the folder list
    const char* FileName;  // of the file list
    const char* Pattern;   // the file list's name filters, blank-separated, e.g. "*.net *.tvn"
    const char* FilesAccessibleName;
    int Left;
    int Width;
    int DriveTop;
    int DriveHeight;
    int DirTop;
    int DirHeight;
    int FileTop;
    int FileHeight;
};

class FileBrowser final : public QWidget {
    Q_OBJECT
public:
    // Creates the three lists as a child of `page` at the design places, showing `start` (when
    // empty, the process's current folder, or the home folder when the current folder was
    // removed). A new drive opens its root folder (a drive that cannot be read gives a message
    // through `app` and the previous drive comes back); a new folder lists its files.
    FileBrowser(TrainerApp& app, QWidget* page, const FileBrowserDesign& design,
                const QString& start = QString());

    DriveList* Drive() const { return drive_; }
    DirList* Dir() const { return dir_; }
    FileList* Files() const { return files_; }

private:
    void ShowDriveOrRefuse(const QString& root);

    TrainerApp& app_;
    DriveList* drive_;
    DirList* dir_;
    FileList* files_;
};

} // namespace talverwick
