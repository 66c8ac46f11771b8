// Which found uninstaller the launcher starts when some could have been planted by other users,
// and where its whole-drive search starts.

#include "flow_support.h"

namespace {

const QString SystemExe = QStringLiteral("/fake/system/ST6UNST.EXE");
const QString PlantedExe = QStringLiteral("/tmp/st6unst.exe");
const QString KitExe = QStringLiteral("/opt/kit/ST6UNST.EXE");
// Both reasons follow the trust check's wording: the folder's path, a space, then why it is
// refused.
const QString OpenReason = QStringLiteral("/tmp is writable by others");
const QString SystemReason = QStringLiteral("/fake/system is owned by user 1000");

} // namespace

TEST_F(LauncherFlow, UnsafeCandidates_AreSkippedAndTheFirstTrustedOneStarts) {
    const struct {
        const char* name;
        bool systemExe;
        bool systemUnsafe;
        QStringList found;
        QString started;
        bool searched;
    } cases[] = {
        {"trusted system file, no search", true, false, {PlantedExe}, SystemExe, false},
        {"unsafe system file, search goes on", true, true, {KitExe}, KitExe, true},
        {"planted file nearest the root is passed over",
         false,
         false,
         {PlantedExe, KitExe},
         KitExe,
         true},
        {"both unsafe, then a trusted one", true, true, {PlantedExe, KitExe}, KitExe, true},
    };
    // Each row builds its own fake machine and launcher, so the starts and searches of one row
    // cannot leak into the next.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FakePlatform machine;
        // Every row puts ST6UNST.LOG in the launcher's folder, so the rows differ only in where
        // uninstallers are and which of them are unsafe.
        machine.files = {machine.application + QStringLiteral("/ST6UNST.LOG")};
        if (row.systemExe) {
            machine.files.insert(SystemExe);
        }
        if (row.systemUnsafe) {
            machine.unsafe.insert(SystemExe, SystemReason);
        }
        // The planted file is always marked unsafe, whether or not the search reports it.
        machine.unsafe.insert(PlantedExe, OpenReason);
        machine.found = row.found;
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.run();

        // Clicking "Yes" on the start dialog sets off the lookup and the launch.
        ControlOf<QPushButton>(fresh.start(), "Yes")->click();

        // Exactly one program starts in every row. The first row, with a trusted system file,
        // shows that no search runs at all when that file can be used.
        ASSERT_EQ(machine.starts.size(), 1);
        EXPECT_EQ(machine.starts[0].program, row.started);
        EXPECT_EQ(machine.searches.size(), row.searched ? 1 : 0);
        // Starting a trusted candidate shows no message box.
        EXPECT_TRUE(silent.shown.isEmpty());
        EXPECT_TRUE(fresh.hasEnded());
        // Deferred deletions are run here, so this row's launcher windows are gone before the next
        // row begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, OnlyUnsafeCandidates_NotFoundSaysWhichWereSkippedAndWhy) {
    platform.files.insert(SystemExe);
    platform.unsafe.insert(SystemExe, SystemReason);
    platform.unsafe.insert(PlantedExe, OpenReason);
    // The system file turns up both directly and in the search results, yet the expected text
    // lists it only once.
    platform.found = {SystemExe, PlantedExe}; // the search comes upon the system file again

    confirm();

    ASSERT_NE(launcher.notFound(), nullptr);
    EXPECT_TRUE(platform.starts.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    auto* skipped = ControlOf<QLabel>(launcher.notFound(), "SkippedText");
    ASSERT_NE(skipped, nullptr);
    EXPECT_TRUE(skipped->isVisible());
    // Each skipped file is followed by its reason in parentheses, one per line, in the order the
    // files were met.
    EXPECT_EQ(skipped->text(),
              QStringLiteral("Not started, since other users could have put them there or "
                             "changed them:\n/fake/system/ST6UNST.EXE (/fake/system is owned by "
                             "user 1000)\n/tmp/st6unst.exe (/tmp is writable by others)"));
}

TEST_F(LauncherFlow, NothingSkipped_NotFoundShowsNoSkippedFiles) {
    confirmWithUninstallerNowhere();

    auto* skipped = ControlOf<QLabel>(launcher.notFound(), "SkippedText");
    ASSERT_NE(skipped, nullptr);
    // With nothing skipped, the label stays hidden and the launcher's list of skipped candidates
    // is empty.
    EXPECT_TRUE(skipped->isHidden());
    EXPECT_TRUE(launcher.items().SkippedCandidates.isEmpty());
}

TEST_F(LauncherFlow, WholeDriveSearch_StartsAtTheMountPointOfTheLaunchersFolder) {
    const struct {
        const char* name;
        QStringList mounts;
        const char* application;
        const char* root;
    } cases[] = {
        {"root file system", {"/", "/home"}, "/opt/talverwick", "/"},
        {"own mount", {"/", "/opt", "/opt/talverwick/data"}, "/opt/talverwick", "/opt"},
        {"the folder is a mount point",
         {"/", "/opt/talverwick"},
         "/opt/talverwick",
         "/opt/talverwick"},
        {"a name that only begins alike", {"/", "/op"}, "/opt/talverwick", "/"},
        {"chroot: empty mount table", {}, "/opt/talverwick", "/"},
        {"container: root not listed", {"/proc", "/etc/hosts", "/home"}, "/opt/talverwick", "/"},
    };
    // The rows check SearchRoot's rules through the whole flow. /opt/talverwick/data lies below
    // the folder and is ignored, "/op" is not a path prefix of "/opt", and an empty or rootless
    // mount table falls back to "/".
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FakePlatform machine;
        machine.mounts = row.mounts;
        machine.application = QString::fromUtf8(row.application);
        machine.files = {machine.application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.run();

        ControlOf<QPushButton>(fresh.start(), "Yes")->click();

        // The search is recorded as root|name, so this checks both where the search started and
        // what it looked for.
        EXPECT_EQ(machine.searches,
                  QStringList{QString::fromUtf8(row.root) + QStringLiteral("|ST6UNST.EXE")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
