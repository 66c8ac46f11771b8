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

namespace talverwick::uninstall {

namespace {

// The NotFound page over a temporary folder tree.
class NotFoundPage : public LauncherFlow {
protected:
    void SetUp() override { ASSERT_TRUE(tree_.isValid()); }

    QString MakeFile(const QString& relative) const {
        const QString path = tree_.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    template <class Widget> Widget* ControlNamed(const char* name) const {
        return ControlOf<Widget>(launcher_.NotFoundForm(), name);
    }

    QTemporaryDir tree_;
};

// The widget Tab moves to from w: the next one in the focus chain that takes Tab focus.
QWidget* NextTabStop(QWidget* w) {
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    return next;
}

} // namespace

TEST_F(NotFoundPage, FolderHoldingUninstaller_StartsItAtOnceWithThatPath) {
    for (const char* name : {"ST6UNST.EXE", "st6unst.exe"}) {
        SCOPED_TRACE(name);
        FakePlatform machine;
        machine.Files = {machine.Application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.Run();
        ControlOf<QPushButton>(fresh.StartForm(), "Yes")->click();
        ASSERT_NE(fresh.NotFoundForm(), nullptr);
        const QString exe = MakeFile(QStringLiteral("tool \"kit\"/") + QString::fromLatin1(name));

        ControlOf<DirList>(fresh.NotFoundForm(), "Dir1")->SetPath(QFileInfo(exe).path());

        ASSERT_EQ(machine.Starts.size(), 1);
        EXPECT_EQ(machine.Starts[0].Program, exe);
        EXPECT_EQ(machine.Starts[0].Arguments,
                  (QStringList{QStringLiteral("-n"),
                               machine.Application + QStringLiteral("/ST6UNST.LOG")}));
        EXPECT_EQ(fresh.Items().ExeFound, 1);
        EXPECT_EQ(fresh.Items().ChosenExePath, exe);
        EXPECT_EQ(fresh.NotFoundForm(), nullptr);
        EXPECT_TRUE(silent.Shown.isEmpty());
        EXPECT_TRUE(fresh.HasEnded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(QFile::remove(exe));
    }
}

TEST_F(NotFoundPage, FolderWithoutUninstaller_ChangesNothing) {
    ConfirmWithUninstallerNowhere();
    MakeFile(QStringLiteral("other/SETUP.EXE"));
    ASSERT_TRUE(QDir().mkpath(tree_.filePath(QStringLiteral("other/ST6UNST.EXE")))); // a folder

    ControlNamed<DirList>("Dir1")->SetPath(tree_.filePath(QStringLiteral("other")));

    EXPECT_EQ(ControlNamed<FileList>("File1")->count(), 0);
    EXPECT_EQ(ControlNamed<QLineEdit>("ExecutableText")->text(), QStringLiteral("File not found."));
    EXPECT_NE(launcher_.NotFoundForm(), nullptr);
    EXPECT_TRUE(platform_.Starts.isEmpty());
    EXPECT_FALSE(launcher_.HasEnded());
}

TEST_F(NotFoundPage, EnterOnFolderList_OpensFolderWithoutGivingUp) {
    const QString exe = MakeFile(QStringLiteral("deep/ST6UNST.EXE"));
    platform_.Application = tree_.path();
    platform_.Files = {LogFile()};
    ConfirmWithUninstallerNowhere();
    auto* dirs = ControlNamed<DirList>("Dir1");
    const QList<QTreeWidgetItem*> deep =
        dirs->findItems(QStringLiteral("deep"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(deep.size(), 1);
    dirs->setCurrentItem(deep[0]);

    QTest::keyClick(dirs, Qt::Key_Return);
    EXPECT_TRUE(platform_.Starts.isEmpty()); // the folder opens once the key is handled
    QCoreApplication::processEvents();

    ASSERT_EQ(platform_.Starts.size(), 1);
    EXPECT_EQ(platform_.Starts[0].Program, exe);
    EXPECT_TRUE(messages_.Shown.isEmpty());
}

TEST_F(NotFoundPage, FileListDoubleClick_ShowsNameWithoutStarting) {
    MakeFile(QStringLiteral("ST6UNST.EXE")); // in the launcher's own folder, where browsing begins
    platform_.Application = tree_.path();
    platform_.Files = {LogFile()};
    ConfirmWithUninstallerNowhere();
    auto* files = ControlNamed<FileList>("File1");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(ControlNamed<QLineEdit>("ExecutableText")->text(), QStringLiteral("File not found."));

    files->setCurrentRow(0);
    QTest::keyClick(files, Qt::Key_Return);

    EXPECT_EQ(ControlNamed<QLineEdit>("ExecutableText")->text(), QStringLiteral("ST6UNST.EXE"));
    EXPECT_TRUE(platform_.Starts.isEmpty());
    EXPECT_NE(launcher_.NotFoundForm(), nullptr);
}

TEST_F(NotFoundPage, ChoosingDrive_OpensItsRootFolder) {
    platform_.Application = tree_.path();
    platform_.Files = {LogFile()};
    ConfirmWithUninstallerNowhere();
    auto* drives = ControlNamed<DriveList>("Drive1");
    ASSERT_GT(drives->count(), 0);
    EXPECT_EQ(ControlNamed<DirList>("Dir1")->Path(), tree_.path());

    emit drives->activated(drives->currentIndex());

    EXPECT_EQ(ControlNamed<DirList>("Dir1")->Path(), QDir::cleanPath(drives->Drive()));
}

TEST_F(NotFoundPage, Controls_CarryTheirTextsAndTabInOrder) {
    ConfirmWithUninstallerNowhere();
    NotFound* page = launcher_.NotFoundForm();

    EXPECT_EQ(ControlNamed<QLabel>("Label1")->text(),
              QStringLiteral("The executable file \"ST6UNST.EXE\" could not be found.  Please "
                             "indicate its location.  (It is normally found in the \"Windows\" "
                             "directory.)"));
    EXPECT_EQ(ControlNamed<QLabel>("Label2")->text(),
              QStringLiteral("If unable to find file please press continue."));
    const QList<QWidget*> order{ControlNamed<DriveList>("Drive1"), ControlNamed<DirList>("Dir1"),
                                ControlNamed<FileList>("File1"),
                                ControlNamed<QLineEdit>("ExecutableText"),
                                ControlNamed<QPushButton>("Continue")};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(NextTabStop(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
    }
    QTest::keyClick(page, Qt::Key_Return); // no default button: Enter never gives up
    EXPECT_NE(launcher_.NotFoundForm(), nullptr);
    EXPECT_TRUE(messages_.Shown.isEmpty());
}

TEST_F(NotFoundPage, FolderChosenByHand_StartsItsUninstallerEvenInAnOpenFolder) {
    const QString exe = MakeFile(QStringLiteral("open/ST6UNST.EXE"));
    platform_.Unsafe.insert(exe, tree_.filePath(QStringLiteral("open")) +
                                     QStringLiteral(" is writable by others"));
    ConfirmWithUninstallerNowhere();

    ControlNamed<DirList>("Dir1")->SetPath(tree_.filePath(QStringLiteral("open")));

    ASSERT_EQ(platform_.Starts.size(), 1);
    EXPECT_EQ(platform_.Starts[0].Program, exe);
    EXPECT_FALSE(platform_.Judged.contains(exe));
    EXPECT_TRUE(messages_.Shown.isEmpty());
}

TEST_F(NotFoundPage, MountTableWithoutRoot_DriveListStillHoldsRootAndOpensIt) {
    const struct {
        const char* Name;
        QStringList Mounts;
        QStringList Drives;
    } cases[] = {
        {.Name = "chroot: empty mount table", .Mounts = {}, .Drives = {"/"}},
        {.Name = "container: only virtual and inner mounts",
         .Mounts = {"/proc", "/sys/fs/cgroup", "/dev/shm", "/run/lock", "/home"},
         .Drives = {"/", "/home"}},
        {.Name = "ordinary machine",
         .Mounts = {"/boot", "/", "/home", "/proc"},
         .Drives = {"/", "/boot", "/home"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        FakePlatform machine;
        machine.Mounts = row.Mounts;
        machine.Application = tree_.path();
        machine.Files = {machine.Application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.Run();
        ControlOf<QPushButton>(fresh.StartForm(), "Yes")->click();
        ASSERT_NE(fresh.NotFoundForm(), nullptr);
        auto* drives = ControlOf<DriveList>(fresh.NotFoundForm(), "Drive1");
        QStringList listed;
        for (int i = 0; i < drives->count(); ++i) {
            listed.append(drives->itemText(i));
        }
        EXPECT_EQ(listed, row.Drives);
        EXPECT_EQ(drives->Drive(), QStringLiteral("/"));

        emit drives->activated(drives->currentIndex());

        EXPECT_EQ(ControlOf<DirList>(fresh.NotFoundForm(), "Dir1")->Path(), QStringLiteral("/"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NotFoundPage, BrowsingLists_HaveAccessibleNames) {
    ConfirmWithUninstallerNowhere();
    const struct {
        QWidget* Control;
        const char* Name;
    } cases[] = {
        {.Control = ControlNamed<DriveList>("Drive1"), .Name = "Drive"},
        {.Control = ControlNamed<DirList>("Dir1"), .Name = "Folder"},
        {.Control = ControlNamed<FileList>("File1"), .Name = "Files named ST6UNST.EXE"},
        {.Control = ControlNamed<QLineEdit>("ExecutableText"), .Name = "File chosen"},
    };
    for (const auto& row : cases) {
        ASSERT_NE(row.Control, nullptr) << row.Name;
        EXPECT_EQ(row.Control->accessibleName(), QString::fromUtf8(row.Name));
        // Qt's combo box gives its current drive as its name on Linux and macOS; the lists and
        // the box give theirs to assistive tools everywhere.
        if (qobject_cast<DriveList*>(row.Control) == nullptr) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row.Control);
            ASSERT_NE(accessible, nullptr) << row.Name;
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(row.Name));
        }
    }
}

} // namespace talverwick::uninstall
