// Which found uninstaller the launcher starts when some could have been planted by other users,
// and where its whole-drive search starts.

#include "flow_support.h"

namespace talverwick::uninstall {

namespace {

const QString kSystemExe = QStringLiteral("/fake/system/ST6UNST.EXE");
const QString kPlantedExe = QStringLiteral("/tmp/st6unst.exe");
const QString kKitExe = QStringLiteral("/opt/kit/ST6UNST.EXE");
const QString kOpenReason = QStringLiteral("/tmp is writable by others");
const QString kSystemReason = QStringLiteral("/fake/system is owned by user 1000");

} // namespace

TEST_F(LauncherFlow, UnsafeCandidates_AreSkippedAndTheFirstTrustedOneStarts) {
    const struct {
        const char* Name;
        bool SystemExeExists;
        bool SystemExeUnsafe;
        QStringList Found;
        QString Started;
        bool Searched;
    } cases[] = {
        {.Name = "trusted system file, no search",
         .SystemExeExists = true,
         .SystemExeUnsafe = false,
         .Found = {kPlantedExe},
         .Started = kSystemExe,
         .Searched = false},
        {.Name = "unsafe system file, search goes on",
         .SystemExeExists = true,
         .SystemExeUnsafe = true,
         .Found = {kKitExe},
         .Started = kKitExe,
         .Searched = true},
        {.Name = "planted file nearest the root is passed over",
         .SystemExeExists = false,
         .SystemExeUnsafe = false,
         .Found = {kPlantedExe, kKitExe},
         .Started = kKitExe,
         .Searched = true},
        {.Name = "both unsafe, then a trusted one",
         .SystemExeExists = true,
         .SystemExeUnsafe = true,
         .Found = {kPlantedExe, kKitExe},
         .Started = kKitExe,
         .Searched = true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        FakePlatform machine;
        machine.Files = {machine.Application + QStringLiteral("/ST6UNST.LOG")};
        if (row.SystemExeExists) {
            machine.Files.insert(kSystemExe);
        }
        if (row.SystemExeUnsafe) {
            machine.Unsafe.insert(kSystemExe, kSystemReason);
        }
        machine.Unsafe.insert(kPlantedExe, kOpenReason);
        machine.Found = row.Found;
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.Run();

        ControlOf<QPushButton>(fresh.StartForm(), "Yes")->click();

        ASSERT_EQ(machine.Starts.size(), 1);
        EXPECT_EQ(machine.Starts[0].Program, row.Started);
        EXPECT_EQ(machine.Searches.size(), row.Searched ? 1 : 0);
        EXPECT_TRUE(silent.Shown.isEmpty());
        EXPECT_TRUE(fresh.HasEnded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, OnlyUnsafeCandidates_NotFoundSaysWhichWereSkippedAndWhy) {
    platform_.Files.insert(kSystemExe);
    platform_.Unsafe.insert(kSystemExe, kSystemReason);
    platform_.Unsafe.insert(kPlantedExe, kOpenReason);
    platform_.Found = {kSystemExe, kPlantedExe}; // the search comes upon the system file again

    Confirm();

    ASSERT_NE(launcher_.NotFoundForm(), nullptr);
    EXPECT_TRUE(platform_.Starts.isEmpty());
    EXPECT_TRUE(messages_.Shown.isEmpty());
    auto* skipped = ControlOf<QLabel>(launcher_.NotFoundForm(), "SkippedText");
    ASSERT_NE(skipped, nullptr);
    EXPECT_TRUE(skipped->isVisible());
    EXPECT_EQ(skipped->text(),
              QStringLiteral("Not started, since other users could have put them there or "
                             "changed them:\n/fake/system/ST6UNST.EXE (/fake/system is owned by "
                             "user 1000)\n/tmp/st6unst.exe (/tmp is writable by others)"));
}

TEST_F(LauncherFlow, NothingSkipped_NotFoundShowsNoSkippedFiles) {
    ConfirmWithUninstallerNowhere();

    auto* skipped = ControlOf<QLabel>(launcher_.NotFoundForm(), "SkippedText");
    ASSERT_NE(skipped, nullptr);
    EXPECT_TRUE(skipped->isHidden());
    EXPECT_TRUE(launcher_.Items().SkippedCandidates.isEmpty());
}

TEST_F(LauncherFlow, WholeDriveSearch_StartsAtTheMountPointOfTheLaunchersFolder) {
    const struct {
        const char* Name;
        QStringList Mounts;
        const char* Application;
        const char* Root;
    } cases[] = {
        {.Name = "root file system",
         .Mounts = {"/", "/home"},
         .Application = "/opt/talverwick",
         .Root = "/"},
        {.Name = "own mount",
         .Mounts = {"/", "/opt", "/opt/talverwick/data"},
         .Application = "/opt/talverwick",
         .Root = "/opt"},
        {.Name = "the folder is a mount point",
         .Mounts = {"/", "/opt/talverwick"},
         .Application = "/opt/talverwick",
         .Root = "/opt/talverwick"},
        {.Name = "a name that only begins alike",
         .Mounts = {"/", "/op"},
         .Application = "/opt/talverwick",
         .Root = "/"},
        {.Name = "chroot: empty mount table",
         .Mounts = {},
         .Application = "/opt/talverwick",
         .Root = "/"},
        {.Name = "container: root not listed",
         .Mounts = {"/proc", "/etc/hosts", "/home"},
         .Application = "/opt/talverwick",
         .Root = "/"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        FakePlatform machine;
        machine.Mounts = row.Mounts;
        machine.Application = QString::fromUtf8(row.Application);
        machine.Files = {machine.Application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.Run();

        ControlOf<QPushButton>(fresh.StartForm(), "Yes")->click();

        EXPECT_EQ(machine.Searches,
                  QStringList{QString::fromUtf8(row.Root) + QStringLiteral("|ST6UNST.EXE")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace talverwick::uninstall
