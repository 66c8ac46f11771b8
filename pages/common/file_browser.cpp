/*
 * Builds the drive, folder and file lists as one child widget of the page and wires them: a chosen
 * drive opens its root in the folder list, and each folder change refills the file list. The
 * design's places are page-relative, so the container spans from the drive top to the file list's
 * foot and each list is placed relative to that top.
 */
#include "file_browser.h"

#include <QDir>

#include "file_lists.h"
#include "message_boxes.h"
#include "page_parts.h"
#include "trainer_app.h"
#include "twips.h"

namespace talverwick {

FileBrowser::FileBrowser(TrainerApp& app, QWidget* page, const FileBrowserDesign& design,
                         const QString& start)
    : QWidget(page), app_(app), drive_(new DriveList(this)), dir_(new DirList(this)),
      files_(new FileList(QString::fromLatin1(design.Pattern).split(QChar(' ')), this)) {
    const int bottom = design.FileTop + design.FileHeight;
    // Example: DriveTop 300, FileTop 2400 and FileHeight 1500 give a container 3600 twips high at
    // top 300, and the folder list then sits at DirTop - 300 inside it.
    PlaceInTwips(this, design.Left, design.DriveTop, design.Width, bottom - design.DriveTop);
    drive_->setObjectName(QString::fromLatin1(design.DriveName));
    drive_->setAccessibleName(QStringLiteral("Drive"));
    PlaceInTwips(drive_, 0, 0, design.Width, design.DriveHeight);
    dir_->setObjectName(QString::fromLatin1(design.DirName));
    dir_->setAccessibleName(QStringLiteral("Folder"));
    PlaceInTwips(dir_, 0, design.DirTop - design.DriveTop, design.Width, design.DirHeight);
    files_->setObjectName(QString::fromLatin1(design.FileName));
    files_->setAccessibleName(QString::fromLatin1(design.FilesAccessibleName));
    PlaceInTwips(files_, 0, design.FileTop - design.DriveTop, design.Width, design.FileHeight);

    connect(drive_, &DriveList::DriveChanged, this, &FileBrowser::ShowDriveOrRefuse);
    connect(dir_, &DirList::PathChanged, files_, &FileList::SetPath);
    // A current folder that was removed has no path: the home folder stands in for it.
    const QString current = QDir::currentPath();
    // The start folder is `start`, else the current folder, else the home folder.
    const QString here = !start.isEmpty() ? start : !current.isEmpty() ? current : QDir::homePath();
    drive_->SetDriveOf(here);
    dir_->SetPath(here);
    // Set directly as well: when the folder cannot be read, DirList::SetPath emits nothing, and
    // the file list would otherwise have no path.
    files_->SetPath(here);
}

void FileBrowser::ShowDriveOrRefuse(const QString& root) {
    // A readable root becomes the folder list's path, whose PathChanged then refills the file
    // list.
    if (dir_->SetPath(root)) {
        return;
    }
    MessageRequest request;
    request.icon = MessageIcon::Exclamation;
    request.title = ProgramTitle();
    request.text = QStringLiteral("The drive %1 cannot be read.\rPlease choose another drive.")
                       .arg(QDir::toNativeSeparators(root));
    app_.Message(window(), request);
    // The drive list goes back, without signalling, to the drive of the folder still shown, so the
    // refusal does not repeat.
    drive_->SetDriveOf(dir_->Path());
}

} // namespace talverwick
