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

namespace talverwick::uninstall {

namespace {

// A private scratch folder holding kit/ST6UNST.EXE and open/, every part closed to others.
class TrustJudgement : public testing::Test {
protected:
    void SetUp() override {
        if (!HomeIsPrivate()) {
            GTEST_SKIP() << "the home folder is open to other users";
        }
        ASSERT_TRUE(scratch_.isValid());
        ASSERT_NO_FATAL_FAILURE(CloseTree());
    }

    // (Re)makes the tree with every part closed to others.
    void CloseTree() const {
        QFile::remove(Path("kit/linked.exe"));
        QFile::remove(Path("open/ST6UNST.EXE"));
        ASSERT_TRUE(QDir().mkpath(Path("kit")));
        ASSERT_TRUE(QDir().mkpath(Path("open")));
        QFile exe(Path("kit/ST6UNST.EXE"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.close();
        ASSERT_NO_FATAL_FAILURE(SetMode("kit", 0755));
        ASSERT_NO_FATAL_FAILURE(SetMode("open", 0755));
        ASSERT_NO_FATAL_FAILURE(SetMode("kit/ST6UNST.EXE", 0755));
    }

    QString Path(const char* relative) const {
        return scratch_.filePath(QString::fromLatin1(relative));
    }

    void SetMode(const char* relative, mode_t mode) const {
        ASSERT_EQ(::chmod(QFile::encodeName(Path(relative)).constData(), mode), 0) << relative;
    }

    void Link(const char* target, const char* relative) const {
        ASSERT_TRUE(QFile::link(Path(target), Path(relative))) << relative;
    }

    QTemporaryDir scratch_{PrivateScratchTemplate()};
};

} // namespace

TEST_F(TrustJudgement, PrivateChain_IsTrusted) {
    EXPECT_EQ(UnsafeReason(Path("kit/ST6UNST.EXE")), QString());
}

TEST_F(TrustJudgement, OpenFileOrFolder_IsRefusedNamingTheNearestOneAndWhy) {
    const struct {
        const char* Name;
        std::function<void()> Arrange;
        const char* Judged;
        const char* Culprit;
        const char* Why;
    } cases[] = {
        {.Name = "file writable by group",
         .Arrange = [&] { SetMode("kit/ST6UNST.EXE", 0775); },
         .Judged = "kit/ST6UNST.EXE",
         .Culprit = "kit/ST6UNST.EXE",
         .Why = "is writable by its group"},
        {.Name = "file writable by others",
         .Arrange = [&] { SetMode("kit/ST6UNST.EXE", 0757); },
         .Judged = "kit/ST6UNST.EXE",
         .Culprit = "kit/ST6UNST.EXE",
         .Why = "is writable by others"},
        {.Name = "folder writable by group",
         .Arrange = [&] { SetMode("kit", 0775); },
         .Judged = "kit/ST6UNST.EXE",
         .Culprit = "kit",
         .Why = "is writable by its group"},
        {.Name = "sticky folder anyone may write to, like /tmp",
         .Arrange = [&] { SetMode("kit", 01777); },
         .Judged = "kit/ST6UNST.EXE",
         .Culprit = "kit",
         .Why = "is writable by others"},
        {.Name = "link from a closed folder to a file under an open one",
         .Arrange =
             [&] {
                 QFile::copy(Path("kit/ST6UNST.EXE"), Path("open/ST6UNST.EXE"));
                 SetMode("open/ST6UNST.EXE", 0755);
                 SetMode("open", 0777);
                 Link("open/ST6UNST.EXE", "kit/linked.exe");
             },
         .Judged = "kit/linked.exe",
         .Culprit = "open",
         .Why = "is writable by others"},
        {.Name = "link in an open folder to a closed file",
         .Arrange =
             [&] {
                 Link("kit/ST6UNST.EXE", "open/ST6UNST.EXE");
                 SetMode("open", 0777);
             },
         .Judged = "open/ST6UNST.EXE",
         .Culprit = "open",
         .Why = "is writable by others"},
        {.Name = "a file that is not there",
         .Arrange = [] {},
         .Judged = "kit/gone.exe",
         .Culprit = "kit/gone.exe",
         .Why = "cannot be examined"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        ASSERT_NO_FATAL_FAILURE(CloseTree());
        row.Arrange();

        EXPECT_EQ(UnsafeReason(Path(row.Judged)),
                  Path(row.Culprit) + QLatin1Char(' ') + QString::fromLatin1(row.Why));
    }
}

TEST_F(TrustJudgement, FolderOwnedByAnotherUser_IsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a folder away";
    }
    ASSERT_EQ(::chown(QFile::encodeName(Path("kit")).constData(), 65534, 65534), 0);

    EXPECT_EQ(UnsafeReason(Path("kit/ST6UNST.EXE")),
              Path("kit") + QStringLiteral(" is owned by user 65534"));
}

TEST(TrustJudgementInSharedTemporaryFolder, PlantedFile_IsRefusedForTheSharedFolder) {
    const QString shared = QFileInfo(QDir::tempPath()).canonicalFilePath();
    struct stat status {};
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
    ASSERT_EQ(::chmod(QFile::encodeName(planted.path()).constData(), 0755), 0);

    EXPECT_EQ(UnsafeReason(exe), shared + QStringLiteral(" is writable by others"));
}

} // namespace talverwick::uninstall
