/*
 * Tests FindFileInTree on real temporary folders. The search looks for a file name without regard
 * to letter case, returns the match nearest the root, and stays out of linked folders, links to
 * files, folders of the matching name, skipped folders, unreadable folders and other file systems.
 * A fixture builds files, folders and links under a fresh QTemporaryDir. One helper runs the
 * search in a child process without superuser rights, so that an unreadable folder really is
 * unreadable. An optional callback can refuse matches, and the search then moves on to the next
 * nearest one.
 */
#include "tree_search.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class TreeSearch : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString path(const QString& relative) const { return root.filePath(relative); }

    void makeFile(const QString& relative) const {
        // The parent folders are made first, and opening the file for writing then creates it
        // empty; the QFile closes it when it goes out of scope.
        ASSERT_TRUE(QDir(root.path()).mkpath(QFileInfo(path(relative)).path()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void makeFolder(const QString& relative) const {
        ASSERT_TRUE(QDir(root.path()).mkpath(relative));
    }

    void makeLink(const QString& target, const QString& relative) const {
        ASSERT_TRUE(QFile::link(target, path(relative)));
    }

    QTemporaryDir root;
};

// Runs the search as an ordinary user where the tests run as the superuser, who may read every
// folder; returns what the search found.
QString SearchAsOrdinaryUser(const QString& root, const QString& name) {
    // Without superuser rights the permission bits already apply, so the search can run in this
    // process.
    if (::geteuid() != 0) {
        return FindFileInTree(root, name);
    }
    // The child sends its result back through a pipe, because it runs in a separate process.
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group is changed before the user, because once setuid has dropped the rights the
        // process can no longer change its group. Exit code 2 marks a failed drop and 3 a short
        // write.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        const QByteArray found = FindFileInTree(root, name).toUtf8();
        ::_exit(::write(channel[1], found.constData(), size_t(found.size())) == found.size() ? 0
                                                                                             : 3);
    }
    ::close(channel[1]);
    QByteArray found;
    char buffer[512];
    // Reading goes on until end of file, which comes once the child has exited and its write end
    // is closed, so a result longer than the buffer still arrives whole.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        found.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any exit status other than 0 fails the test, but whatever was read is still returned.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return QString::fromUtf8(found);
}

} // namespace

TEST_F(TreeSearch, SeveralCopies_ReturnsTheOneNearestRootLetterCaseNotCounting) {
    makeFile(QStringLiteral("a/b/c/ST6UNST.EXE"));
    makeFile(QStringLiteral("z/y/st6unst.exe"));
    // A folder named ST6UNST.EXE right at the root does not count as a match, and the lower-case
    // copy two levels down beats the copy three levels down.
    makeFolder(QStringLiteral("ST6UNST.EXE"));

    EXPECT_EQ(FindFileInTree(root.path(), QStringLiteral("ST6UNST.EXE")),
              path(QStringLiteral("z/y/st6unst.exe")));
}

TEST_F(TreeSearch, CopiesOnlyWhereTheSearchMustNotGo_ReturnsEmptyText) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(QFile(outside.filePath(QStringLiteral("ST6UNST.EXE"))).open(QIODevice::WriteOnly));
    const struct {
        const char* name;
        std::function<void()> arrange;
        QStringList skipped;
    } cases[] = {
        {"behind a linked folder", [&] { makeLink(outside.path(), QStringLiteral("linked")); }, {}},
        {"a link to the file",
         [&] {
             makeLink(outside.filePath(QStringLiteral("ST6UNST.EXE")),
                      QStringLiteral("ST6UNST.EXE"));
         },
         {}},
        {"a folder of that name", [&] { makeFolder(QStringLiteral("x/ST6UNST.EXE")); }, {}},
        {"in a skipped folder",
         [&] { makeFile(QStringLiteral("skip/ST6UNST.EXE")); },
         {path(QStringLiteral("skip"))}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty root, because the links and folders made for one row would
        // otherwise change the outcome of the next.
        ASSERT_TRUE(root.remove());
        ASSERT_TRUE(QDir().mkpath(root.path()));
        row.arrange();

        // The skipped folder in the last row is given as a full path built with path().
        EXPECT_TRUE(
            FindFileInTree(root.path(), QStringLiteral("ST6UNST.EXE"), {row.skipped}).isEmpty());
    }
}

TEST_F(TreeSearch, MissingRoot_ReturnsEmptyText) {
    EXPECT_TRUE(
        FindFileInTree(path(QStringLiteral("gone")), QStringLiteral("ST6UNST.EXE")).isEmpty());
}

TEST_F(TreeSearch, UnreadableFolder_IsSkippedAndSearchGoesOn) {
    makeFile(QStringLiteral("locked/ST6UNST.EXE"));
    makeFile(QStringLiteral("open/deeper/ST6UNST.EXE"));
    const QString locked = path(QStringLiteral("locked"));
    // The root is opened with 0755 so the child's ordinary user can enter it, since QTemporaryDir
    // makes its folder accessible to the owner only.
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);

    // The locked copy lies nearer the root than the open one, so finding the deeper copy proves
    // the locked folder was passed over and the search did not simply stop.
    const QString found = SearchAsOrdinaryUser(root.path(), QStringLiteral("ST6UNST.EXE"));

    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(found, path(QStringLiteral("open/deeper/ST6UNST.EXE")));
}

TEST(TreeSearchFileSystems, FolderOnAnotherFileSystem_IsNotEntered) {
    struct stat dev {
    }, shm{};
    // The test needs /dev/shm on a device of its own; where /dev and /dev/shm share st_dev, there
    // is nothing for it to prove.
    if (::stat("/dev", &dev) != 0 || ::stat("/dev/shm", &shm) != 0 || dev.st_dev == shm.st_dev) {
        GTEST_SKIP() << "/dev/shm is not a file system of its own here";
    }
    QTemporaryDir folder(QStringLiteral("/dev/shm/talverwick-tree-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    // The probe name is built from the folder's random suffix, so no other file under /dev is
    // expected to match it.
    const QString name = QFileInfo(folder.path()).fileName() + QStringLiteral(".probe");
    ASSERT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));

    EXPECT_EQ(FindFileInTree(folder.path(), name), folder.filePath(name));
    // The first search shows the file can be found from inside /dev/shm; the second starts at /dev
    // and must not cross into /dev/shm.
    EXPECT_TRUE(FindFileInTree(QStringLiteral("/dev"), name).isEmpty());
}

TEST(TreeSearchLimitsForDrive, SkipTheKernelsVirtualFolders) {
    // Whole-drive searches skip the kernel's virtual folders and /run, listed in exactly this
    // order.
    EXPECT_EQ(DriveSearchLimits().skippedFolders,
              (QStringList{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                           QStringLiteral("/run")}));
}

TEST_F(TreeSearch, RefusedMatches_SearchGoesOnToTheNextNearestAskingInOrder) {
    makeFile(QStringLiteral("a/st6unst.exe"));
    makeFile(QStringLiteral("a/ST6UNST.EXE"));
    makeFile(QStringLiteral("b/c/ST6UNST.EXE"));
    makeFile(QStringLiteral("b/c/d/ST6UNST.EXE"));
    QStringList asked;
    // The callback logs every match it is offered and accepts only those outside a/.
    const auto refuseUnderA = [&](const QString& found) {
        asked.append(found);
        return !found.startsWith(path(QStringLiteral("a/")));
    };

    EXPECT_EQ(FindFileInTree(root.path(), QStringLiteral("ST6UNST.EXE"), {}, refuseUnderA),
              path(QStringLiteral("b/c/ST6UNST.EXE")));
    // Matches are offered nearest the root first, and within folder a the upper-case name came
    // before the lower-case one. Once b/c is accepted, the deeper b/c/d copy is never asked about.
    EXPECT_EQ(asked, (QStringList{path(QStringLiteral("a/ST6UNST.EXE")),
                                  path(QStringLiteral("a/st6unst.exe")),
                                  path(QStringLiteral("b/c/ST6UNST.EXE"))}));
}

TEST_F(TreeSearch, EveryMatchRefused_ReturnsEmptyText) {
    makeFile(QStringLiteral("ST6UNST.EXE"));
    makeFile(QStringLiteral("x/st6unst.exe"));

    // The callback refuses both the file at the root and the one in x/, so nothing is returned.
    EXPECT_TRUE(FindFileInTree(root.path(), QStringLiteral("ST6UNST.EXE"), {}, [](const QString&) {
                    return false;
                }).isEmpty());
}
