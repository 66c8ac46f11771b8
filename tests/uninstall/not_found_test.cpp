/*
 * Tests the NotFound page that lets the user browse for the uninstaller, using a temporary folder
 * tree of real files while the fake platform records starts and safety checks. Choosing a folder
 * that holds the uninstaller, in upper or lower case, starts it at once with "-n" and the log
 * path. Enter on the folder list, a file-list activation and choosing a drive only move around or
 * fill in the chosen-file box. Further tests check the page's texts, tab order, accessible names
 * and the drive list built from odd mount tables.
 */
#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "flow_support.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The NotFound page over a temporary folder tree.
class NotFoundPage : public LauncherFlow {
protected:
    // The temporary tree must exist before any test makes files in it.
    void SetUp() override { ASSERT_TRUE(tree.isValid()); }

    // Parent folders are created first, so a relative path such as "deep/ST6UNST.EXE" works in one
    // call. EXPECT is used instead of ASSERT because gtest's fatal assertions need a void
    // function.
    QString makeFile(const QString& relative) const {
        const QString path = tree.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    template <class Control> Control* control(const char* name) const {
        // This looks on the NotFound page the launcher holds now, and gives null once that page is
        // gone.
        return ControlOf<Control>(launcher.notFound(), name);
    }

    QTemporaryDir tree;
};

// The widget Tab moves to from w: the next one in the focus chain that takes Tab focus.
QWidget* NextTabStop(QWidget* w) {
    // Widgets that do not take Tab focus, such as labels, are skipped. If the chain comes back to
    // w without finding one, w itself is returned.
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

} // namespace

TEST_F(NotFoundPage, FolderHoldingUninstaller_StartsItAtOnceWithThatPath) {
    // Both spellings are started, so the page matches the file name without regard to case.
    for (const char* name : {"ST6UNST.EXE", "st6unst.exe"}) {
        SCOPED_TRACE(name);
        FakePlatform machine;
        machine.files = {machine.application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.run();
        ControlOf<QPushButton>(fresh.start(), "Yes")->click();
        ASSERT_NE(fresh.notFound(), nullptr);
        // The folder name holds a space and quotes. The file is made after the page opens, so it
        // is found only when that folder is chosen.
        const QString exe = makeFile(QStringLiteral("tool \"kit\"/") + QString::fromLatin1(name));

        // Setting the folder alone starts the uninstaller; Continue is never pressed.
        ControlOf<DirList>(fresh.notFound(), "Dir1")->setPath(QFileInfo(exe).path());

        ASSERT_EQ(machine.starts.size(), 1);
        EXPECT_EQ(machine.starts[0].program, exe);
        EXPECT_EQ(machine.starts[0].arguments,
                  (QStringList{QStringLiteral("-n"),
                               machine.application + QStringLiteral("/ST6UNST.LOG")}));
        EXPECT_EQ(fresh.items().ExeFound, 1);
        EXPECT_EQ(fresh.items().ChosenExePath, exe);
        EXPECT_EQ(fresh.notFound(), nullptr);
        EXPECT_TRUE(silent.shown.isEmpty());
        EXPECT_TRUE(fresh.hasEnded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The file is removed so the next row's folder holds only its own spelling of the name.
        ASSERT_TRUE(QFile::remove(exe));
    }
}

TEST_F(NotFoundPage, FolderWithoutUninstaller_ChangesNothing) {
    confirmWithUninstallerNowhere();
    makeFile(QStringLiteral("other/SETUP.EXE"));
    // A folder named like the uninstaller must not count as the uninstaller.
    ASSERT_TRUE(QDir().mkpath(tree.filePath(QStringLiteral("other/ST6UNST.EXE")))); // a folder

    control<DirList>("Dir1")->setPath(tree.filePath(QStringLiteral("other")));

    EXPECT_EQ(control<FileList>("File1")->count(), 0);
    // The chosen-file box keeps its initial text when the folder has no match.
    EXPECT_EQ(control<QLineEdit>("ExecutableText")->text(), QStringLiteral("File not found."));
    EXPECT_NE(launcher.notFound(), nullptr);
    EXPECT_TRUE(platform.starts.isEmpty());
    EXPECT_FALSE(launcher.hasEnded());
}

TEST_F(NotFoundPage, EnterOnFolderList_OpensFolderWithoutGivingUp) {
    const QString exe = makeFile(QStringLiteral("deep/ST6UNST.EXE"));
    // Browsing begins in the application folder, which here is the temporary tree; the log is the
    // only file the platform knows of.
    platform.application = tree.path();
    platform.files = {logPath()};
    confirmWithUninstallerNowhere();
    auto* dirs = control<DirList>("Dir1");
    // A recursive match finds the "deep" item wherever it sits in the folder tree.
    const QList<QTreeWidgetItem*> deep =
        dirs->findItems(QStringLiteral("deep"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(deep.size(), 1);
    dirs->setCurrentItem(deep[0]);

    // Enter on the folder list does not give up the page. The folder is opened through a queued
    // event, so nothing has started until events are processed.
    QTest::keyClick(dirs, Qt::Key_Return);
    EXPECT_TRUE(platform.starts.isEmpty()); // the folder opens once the key is handled
    QCoreApplication::processEvents();

    ASSERT_EQ(platform.starts.size(), 1);
    EXPECT_EQ(platform.starts[0].program, exe);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(NotFoundPage, FileListDoubleClick_ShowsNameWithoutStarting) {
    // Browsing begins in a folder that already holds the uninstaller, yet this does not count as
    // choosing it: the box still reads "File not found." and nothing starts.
    makeFile(QStringLiteral("ST6UNST.EXE")); // in the launcher's own folder, where browsing begins
    platform.application = tree.path();
    platform.files = {logPath()};
    confirmWithUninstallerNowhere();
    auto* files = control<FileList>("File1");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(control<QLineEdit>("ExecutableText")->text(), QStringLiteral("File not found."));

    files->setCurrentRow(0);
    // Activating a file with Enter only copies its name into the chosen-file box.
    QTest::keyClick(files, Qt::Key_Return);

    EXPECT_EQ(control<QLineEdit>("ExecutableText")->text(), QStringLiteral("ST6UNST.EXE"));
    EXPECT_TRUE(platform.starts.isEmpty());
    EXPECT_NE(launcher.notFound(), nullptr);
}

TEST_F(NotFoundPage, ChoosingDrive_OpensItsRootFolder) {
    platform.application = tree.path();
    platform.files = {logPath()};
    confirmWithUninstallerNowhere();
    auto* drives = control<DriveList>("Drive1");
    ASSERT_GT(drives->count(), 0);
    // Before any drive is chosen, the folder list shows the application folder.
    EXPECT_EQ(control<DirList>("Dir1")->path(), tree.path());

    // Emitting activated for the current entry acts like the user picking that drive.
    emit drives->activated(drives->currentIndex());

    // The folder list shows the drive's root as a cleaned path, without a trailing separator.
    EXPECT_EQ(control<DirList>("Dir1")->path(), QDir::cleanPath(drives->drive()));
}

TEST_F(NotFoundPage, Controls_CarryTheirTextsAndTabInOrder) {
    confirmWithUninstallerNowhere();
    NotFound* page = launcher.notFound();

    EXPECT_EQ(control<QLabel>("Label1")->text(),
              QStringLiteral("The executable file \"ST6UNST.EXE\" could not be found.  Please "
                             "indicate its location.  (It is normally found in the \"Windows\" "
                             "directory.)"));
    EXPECT_EQ(control<QLabel>("Label2")->text(),
              QStringLiteral("If unable to find file please press continue."));
    // Tab order runs drive, folder, files, chosen-file box, then Continue; the labels are skipped
    // by NextTabStop.
    const QList<QWidget*> order{control<DriveList>("Drive1"), control<DirList>("Dir1"),
                                control<FileList>("File1"), control<QLineEdit>("ExecutableText"),
                                control<QPushButton>("Continue")};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(NextTabStop(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
    }
    // The page has no default button, so Enter neither presses Continue nor shows the
    // missing-uninstaller message.
    QTest::keyClick(page, Qt::Key_Return); // no default button: Enter never gives up
    EXPECT_NE(launcher.notFound(), nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(NotFoundPage, FolderChosenByHand_StartsItsUninstallerEvenInAnOpenFolder) {
    const QString exe = makeFile(QStringLiteral("open/ST6UNST.EXE"));
    // The platform would call this file unsafe, but a folder the user picked by hand is never put
    // to that check.
    platform.unsafe.insert(exe, tree.filePath(QStringLiteral("open")) +
                                    QStringLiteral(" is writable by others"));
    confirmWithUninstallerNowhere();

    control<DirList>("Dir1")->setPath(tree.filePath(QStringLiteral("open")));

    ASSERT_EQ(platform.starts.size(), 1);
    EXPECT_EQ(platform.starts[0].program, exe);
    EXPECT_FALSE(platform.judged.contains(exe));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The drive list always holds "/" and makes it current, even when the mount table lacks it.
// Virtual mounts such as /proc, /sys/fs/cgroup, /dev/shm and /run/lock are left out. For the
// ordinary machine, {"/boot", "/", "/home", "/proc"} becomes {"/", "/boot", "/home"}: /proc is
// dropped and "/" comes first.
TEST_F(NotFoundPage, MountTableWithoutRoot_DriveListStillHoldsRootAndOpensIt) {
    const struct {
        const char* name;
        QStringList mounts;
        QStringList drives;
    } cases[] = {
        {"chroot: empty mount table", {}, {"/"}},
        {"container: only virtual and inner mounts",
         {"/proc", "/sys/fs/cgroup", "/dev/shm", "/run/lock", "/home"},
         {"/", "/home"}},
        {"ordinary machine", {"/boot", "/", "/home", "/proc"}, {"/", "/boot", "/home"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FakePlatform machine;
        machine.mounts = row.mounts;
        machine.application = tree.path();
        machine.files = {machine.application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.run();
        ControlOf<QPushButton>(fresh.start(), "Yes")->click();
        ASSERT_NE(fresh.notFound(), nullptr);
        auto* drives = ControlOf<DriveList>(fresh.notFound(), "Drive1");
        QStringList listed;
        for (int i = 0; i < drives->count(); ++i) {
            listed.append(drives->itemText(i));
        }
        EXPECT_EQ(listed, row.drives);
        EXPECT_EQ(drives->drive(), QStringLiteral("/"));

        emit drives->activated(drives->currentIndex());

        // Activating the root drive opens "/" in the folder list, even where the mount table never
        // named it.
        EXPECT_EQ(ControlOf<DirList>(fresh.notFound(), "Dir1")->path(), QStringLiteral("/"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NotFoundPage, BrowsingLists_HaveAccessibleNames) {
    confirmWithUninstallerNowhere();
    const struct {
        QWidget* control;
        const char* name;
    } cases[] = {
        {control<DriveList>("Drive1"), "Drive"},
        {control<DirList>("Dir1"), "Folder"},
        {control<FileList>("File1"), "Files named ST6UNST.EXE"},
        {control<QLineEdit>("ExecutableText"), "File chosen"},
    };
    // Each browsing control is checked by its widget name and again through the accessibility
    // interface, except the drive list.
    for (const auto& row : cases) {
        ASSERT_NE(row.control, nullptr) << row.name;
        EXPECT_EQ(row.control->accessibleName(), QString::fromUtf8(row.name));
        // Qt's combo box gives its current drive as its name on Linux and macOS; the lists and
        // the box give theirs to assistive tools everywhere.
        if (qobject_cast<DriveList*>(row.control) == nullptr) {
            // The accessibility interface is asked separately because it is what assistive tools
            // read, and it could differ from the widget's own name.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row.control);
            ASSERT_NE(accessible, nullptr) << row.name;
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(row.name));
        }
    }
}
