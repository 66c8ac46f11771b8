// The real judgement of whether a found uninstaller may be started, on real folders.

#include "private_scratch.h"
#include "trust.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A private scratch folder holding kit/ST6UNST.EXE and open/, every part closed to others.
class TrustJudgement : public testing::Test {
protected:
    void SetUp() override {
        // A home folder that is open to others would make every scratch path unsafe for the home
        // folder's own reason, so the test is skipped rather than failed.
        if (!HomeIsPrivate()) {
            GTEST_SKIP() << "the home folder is open to other users";
        }
        ASSERT_TRUE(scratch.isValid());
        // ASSERT_NO_FATAL_FAILURE turns a failed assertion inside closeTree into a failure of
        // SetUp itself.
        ASSERT_NO_FATAL_FAILURE(closeTree());
    }

    // (Re)makes the tree with every part closed to others.
    void closeTree() const {
        // A link or copy left by an earlier row is removed first, so each row starts from the same
        // two folders and the one file.
        QFile::remove(path("kit/linked.exe"));
        QFile::remove(path("open/ST6UNST.EXE"));
        ASSERT_TRUE(QDir().mkpath(path("kit")));
        ASSERT_TRUE(QDir().mkpath(path("open")));
        QFile exe(path("kit/ST6UNST.EXE"));
        // Opening for writing creates the file or empties it, so kit/ST6UNST.EXE exists before its
        // mode is set.
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.close();
        ASSERT_NO_FATAL_FAILURE(setMode("kit", 0755));
        ASSERT_NO_FATAL_FAILURE(setMode("open", 0755));
        ASSERT_NO_FATAL_FAILURE(setMode("kit/ST6UNST.EXE", 0755));
    }

    QString path(const char* relative) const {
        return scratch.filePath(QString::fromLatin1(relative));
    }

    void setMode(const char* relative, mode_t mode) const {
        ASSERT_EQ(::chmod(QFile::encodeName(path(relative)).constData(), mode), 0) << relative;
    }

    void link(const char* target, const char* relative) const {
        ASSERT_TRUE(QFile::link(path(target), path(relative))) << relative;
    }

    // The template places the scratch folder under the home folder, which SetUp has checked is
    // private.
    QTemporaryDir scratch{PrivateScratchTemplate()};
};

} // namespace

TEST_F(TrustJudgement, PrivateChain_IsTrusted) {
    // An empty reason means the file and every folder above it passed the check.
    EXPECT_EQ(UnsafeReason(path("kit/ST6UNST.EXE")), QString());
}

TEST_F(TrustJudgement, OpenFileOrFolder_IsRefusedNamingTheNearestOneAndWhy) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* judged;
        const char* culprit;
        const char* why;
    } cases[] = {
        {"file writable by group", [&] { setMode("kit/ST6UNST.EXE", 0775); }, "kit/ST6UNST.EXE",
         "kit/ST6UNST.EXE", "is writable by its group"},
        {"file writable by others", [&] { setMode("kit/ST6UNST.EXE", 0757); }, "kit/ST6UNST.EXE",
         "kit/ST6UNST.EXE", "is writable by others"},
        {"folder writable by group", [&] { setMode("kit", 0775); }, "kit/ST6UNST.EXE", "kit",
         "is writable by its group"},
        {"sticky folder anyone may write to, like /tmp", [&] { setMode("kit", 01777); },
         "kit/ST6UNST.EXE", "kit", "is writable by others"},
        {"link from a closed folder to a file under an open one",
         [&] {
             // The open folder holds a real copy of the file and kit holds a link to that copy.
             // The judgement follows the link and blames the open folder, not the closed folder
             // holding the link.
             QFile::copy(path("kit/ST6UNST.EXE"), path("open/ST6UNST.EXE"));
             setMode("open/ST6UNST.EXE", 0755);
             setMode("open", 0777);
             link("open/ST6UNST.EXE", "kit/linked.exe");
         },
         "kit/linked.exe", "open", "is writable by others"},
        {"link in an open folder to a closed file",
         [&] {
             // Here the link itself lies in the open folder, which is blamed even though the
             // link's target lies in the closed kit folder.
             link("kit/ST6UNST.EXE", "open/ST6UNST.EXE");
             setMode("open", 0777);
         },
         "open/ST6UNST.EXE", "open", "is writable by others"},
        {"a file that is not there", [] {}, "kit/gone.exe", "kit/gone.exe", "cannot be examined"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(closeTree());
        row.arrange();

        // Each expected reason is the culprit's full path, a space, then the wording, for example
        // ".../kit is writable by its group" when kit is 0775. The 01777 row shows that the sticky
        // bit does not excuse a folder anyone may write to.
        EXPECT_EQ(UnsafeReason(path(row.judged)),
                  path(row.culprit) + QLatin1Char(' ') + QString::fromLatin1(row.why));
    }
}

TEST_F(TrustJudgement, FolderOwnedByAnotherUser_IsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a folder away";
    }
    // kit keeps its 0755 mode when it is handed to uid 65534, so only the change of owner can make
    // it unsafe.
    ASSERT_EQ(::chown(QFile::encodeName(path("kit")).constData(), 65534, 65534), 0);

    EXPECT_EQ(UnsafeReason(path("kit/ST6UNST.EXE")),
              path("kit") + QStringLiteral(" is owned by user 65534"));
}

TEST(TrustJudgementInSharedTemporaryFolder, PlantedFile_IsRefusedForTheSharedFolder) {
    // The canonical path is used because the expected reason names the real shared folder and not
    // a link to it.
    const QString shared = QFileInfo(QDir::tempPath()).canonicalFilePath();
    struct stat status {};
    // The test only makes sense where the shared temporary folder is writable by others.
    if (::stat(QFile::encodeName(shared).constData(), &status) != 0 ||
        (status.st_mode & S_IWOTH) == 0) {
        GTEST_SKIP() << "the temporary folder is not open to everyone here";
    }
    QTemporaryDir planted(shared + QStringLiteral("/talverwick-planted-XXXXXX"));
    ASSERT_TRUE(planted.isValid());
    const QString exe = planted.filePath(QStringLiteral("st6unst.exe"));
    QFile file(exe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(exe).constData(), 0755), 0);
    // The planted file and its own folder are both closed, so only the shared folder above them
    // can be named as the culprit.
    ASSERT_EQ(::chmod(QFile::encodeName(planted.path()).constData(), 0755), 0);

    EXPECT_EQ(UnsafeReason(exe), shared + QStringLiteral(" is writable by others"));
}
