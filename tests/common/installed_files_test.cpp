// Where the trainer finds its installed examples, and where it proposes to save.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <optional>

#include "installed_examples.h"
#include "save_folder.h"

namespace talverwick {
namespace {

TEST(InstalledExamplesFolder, FoundBesideTheProgramsFolderOfAnyPrefix) {
    struct Row {
        const char* name;
        bool examplesInstalled;
    };
    const Row rows[] = {{"installed", true}, {"programs only", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString programs = prefix.filePath(QStringLiteral(TALVERWICK_PROGRAMS_DIR));
        const QString examples = prefix.filePath(QStringLiteral(TALVERWICK_EXAMPLES_DIR));
        ASSERT_TRUE(QDir().mkpath(programs));
        if (row.examplesInstalled) {
            ASSERT_TRUE(QDir().mkpath(examples));
        }
        EXPECT_EQ(InstalledExamplesFolder(programs).toStdString(),
                  row.examplesInstalled ? QDir::cleanPath(examples).toStdString() : "");
    }
}

// Each test runs in a folder of its own, with a home folder of its own.
class ProposedSaveFolderTest : public ::testing::Test {
protected:
    // HOME points at a folder of the test's own, so the home fallback can be compared with
    // home_.path(). home_ is constructed before this body runs.
    ProposedSaveFolderTest() : folderBefore_(QDir::currentPath()), homeBefore_(qgetenv("HOME")) {
        qputenv("HOME", home_.path().toLocal8Bit());
    }
    // This body runs before the members are destroyed, so the working folder is moved out and the
    // mount removed before the temporary folders are deleted.
    ~ProposedSaveFolderTest() override {
        QDir::setCurrent(folderBefore_);
        qputenv("HOME", homeBefore_);
        if (mounted_) {
            ::umount(mounted_->toLocal8Bit().constData());
        }
    }

    // Makes `folder` (below the work folder) read-only: its permissions for a user, a
    // read-only file system mounted over it for root. False when that is not possible.
    bool MakeReadOnly(const QString& folder) {
        // Root ignores permission bits, so for root only a read-only mount makes the folder
        // unwritable.
        if (::geteuid() != 0) {
            return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        if (::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", MS_RDONLY, "size=16k") !=
            0) {
            return false;
        }
        mounted_ = folder;
        return true;
    }

    QTemporaryDir work_;
    QTemporaryDir home_;

private:
    QString folderBefore_;
    QByteArray homeBefore_;
    std::optional<QString> mounted_;
};

TEST_F(ProposedSaveFolderTest, WritableCurrentFolder_IsProposed) {
    ASSERT_TRUE(QDir::setCurrent(work_.path()));
    EXPECT_EQ(QDir(ProposedSaveFolder()).canonicalPath(), QDir(work_.path()).canonicalPath());
}

TEST_F(ProposedSaveFolderTest, ReadOnlyCurrentFolder_ProposesTheHomeFolder) {
    const QString examples = work_.filePath(QStringLiteral("examples"));
    ASSERT_TRUE(QDir().mkpath(examples));
    if (!MakeReadOnly(examples)) {
        GTEST_SKIP() << "a read-only folder needs a read-only mount when running as root";
    }
    // The current folder must be the read-only one, so the proposal has to fall back to HOME.
    ASSERT_TRUE(QDir::setCurrent(examples));
    EXPECT_EQ(ProposedSaveFolder(), home_.path());
    QDir::setCurrent(work_.path());
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(examples, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ProposedSaveFolderTest, CurrentFolderRemoved_ProposesTheHomeFolder) {
    const QString gone = work_.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    // Removing the current folder leaves the process in a folder that no longer exists.
    ASSERT_TRUE(QDir().rmdir(gone));
    EXPECT_EQ(ProposedSaveFolder(), home_.path());
}

} // namespace
} // namespace talverwick
