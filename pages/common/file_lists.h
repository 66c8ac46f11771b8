// The three lists with which a page browses the file system: a drive list, a folder list
// showing the way from the root down to the current folder and its subfolders, and a list of
// the current folder's files that match a pattern. FileBrowser puts them together.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace talverwick {

class DirList;
class FileList;

// The drives a page offers: the root folder first, then, sorted, the root of the drive that holds
// programFolder and every root in the mount table. The mount table may leave out the root folder
// (in a chroot and in many containers) or be empty; the list never does.
QStringList DriveRoots(const QStringList& mountTable, const QString& programFolder);

// The mounted volumes of the machine and the program's own drive, "/" first; one is current.
class DriveList final : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // Root folder of the current drive.
    QString Drive() const;
    // Makes the drive that holds `path` current without signalling.
    void SetDriveOf(const QString& path);
    // Adds a folder to the end of the list as if it were a drive, under the name `caption`.
    void AddFolderEntry(const QString& caption, const QString& folder);

signals:
    // The user chose another drive; `root` is its root folder.
    void DriveChanged(const QString& root);

private:
    void Fill();
    int previous_ = 0;
};

// The folder list: the current folder's ancestors from the root, the current folder, then its
// subfolders. A double click (or Enter) on an entry makes it the current folder.
class DirList final : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Shows `path` as the current folder; signals PathChanged when it differs. False when the
    // folder cannot be read (the list then stays as it was).
    bool SetPath(const QString& path);

signals:
    void PathChanged(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void OpenEntry(QListWidgetItem* item);
    QString path_;
};

// The files of one folder whose names match the patterns (letter case ignored), sorted.
class FileList final : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(const QStringList& patterns, QWidget* parent = nullptr);

    QString Path() const { return path_; }
    void SetPath(const QString& path);
    // Reads the folder again (after a file was written into it).
    void Refresh();
    // The selected file's name, or empty text.
    QString FileName() const;
    // The selected file's full path, or empty text.
    QString FilePath() const;
    // Selects the entry of that name, if listed.
    void SelectFile(const QString& name);

signals:
    void FileClicked(const QString& name);
    void FileDoubleClicked(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList patterns_;
    QString path_;
};

} // namespace talverwick
