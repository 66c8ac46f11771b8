// Saving the results report where the system refuses the write: onto a full file system and
// into a read-only folder. Each time the page names the path and the system's reason, the
// report saved there before keeps its bytes, no partial file is left behind, and the file name
// label never turns green. A report the user may write in a folder that takes no new files is
// written in place; should that fail part way, the page says the file may be incomplete. (A name
// taken by a folder, and a folder part that is a file, are covered by the results page's own
// tests.)
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

#include "analysis_test_support.h"
#include "fixed_clock.h"
#include "fixed_network.h"
#include "report_writer.h"

namespace talverwick::testing {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A size-limited tmpfs mounted over a folder (root only) until Unmount or the end of the object.
class TmpfsMount {
public:
    TmpfsMount(const QString& folder, const char* size) : folder_(QFile::encodeName(folder)) {
        const QByteArray options = QByteArray("size=") + size;
        if (::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) == 0) {
            mounted_ = true;
        } else {
            error_ = errno;
        }
    }
    ~TmpfsMount() { Unmount(); }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return mounted_; }
    int Error() const { return error_; }

    // False when the file system was busy and had to be detached lazily; it is gone either way.
    bool Unmount() {
        if (!mounted_) {
            return true;
        }
        mounted_ = false;
        if (::umount(folder_.constData()) == 0) {
            return true;
        }
        error_ = errno;
        ::umount2(folder_.constData(), MNT_DETACH);
        return false;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
    int error_ = 0;
};

// Fills the file system holding `path` by writing it until no byte more fits.
void FillFileSystem(const QString& path) {
    QFile filler(path);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    ASSERT_EQ(filler.error(), QFileDevice::ResourceError) << filler.errorString().toStdString();
}

// For the rest of its scope the process acts as the user "nobody": root writes into any
// folder whatever its permissions. Root's rights come back when the scope ends.
class ActingAsNobody {
public:
    static constexpr uid_t kNobody = 65534;
    ActingAsNobody() {
        if (::geteuid() == 0) {
            acting_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
            failed_ = !acting_;
        }
    }
    ~ActingAsNobody() {
        if (acting_ || failed_) {
            [[maybe_unused]] const int user = ::seteuid(0);
            [[maybe_unused]] const int group = ::setegid(0);
        }
    }
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;
    bool Failed() const { return failed_; }

private:
    bool acting_ = false;
    bool failed_ = false;
};

class SaveFaultTest : public AnalysisPageTest {
protected:
    SaveFaultTest() : folderBefore_(QDir::currentPath()), folder_(dir_.filePath("reports")) {
        FillFixedNetwork(State());
        QDir().mkpath(folder_);
    }
    ~SaveFaultTest() override {
        QDir::setCurrent(folderBefore_); // a folder in use could not be unmounted
        App().Close(PageId::SaveResults);
        Settle();
        if (small_ && !small_->Unmount()) {
            ADD_FAILURE() << "the tmpfs was busy: " << SystemReason(small_->Error()).toStdString();
        }
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Mounts a tmpfs of 64 KiB over the reports folder; the reason when that is not possible.
    std::optional<QString> MountSmallFileSystem() {
        small_.emplace(folder_, "64k");
        if (small_->Mounted()) {
            return std::nullopt;
        }
        return SystemReason(small_->Error());
    }

    // Opens the results page in the reports folder and saves the report of the default
    // sections as run1.txt, as a student would before the trouble starts.
    void SaveEarlierReport() {
        QDir::setCurrent(folder_);
        App().Open(PageId::SaveResults);
        inputs_->answers = {QStringLiteral("run1")};
        Button("FileButton")->click();
        Button("SaveFile")->click();
        ASSERT_EQ(Label()->text(), QStringLiteral("run1.txt has been saved!"));
        ASSERT_TRUE(messages_->shown.empty());
        earlier_ = ReadAll(Report());
    }

    // Ticks every section and fills a 2000-row error history, for a report far bigger than
    // the earlier one, and saves it over run1.txt.
    void SaveBiggerReport() {
        for (int k = 0; k < kReportSectionCount; ++k) {
            ControlOf<QCheckBox>(PageId::SaveResults, QStringLiteral("Check1(%1)").arg(k))
                ->setChecked(true);
        }
        State().StartSseHistory(1.0);
        for (int k = 2; k <= 2000; ++k) {
            State().AppendSseRow(100.0 * double(k - 1), 1.0 / double(k));
        }
        messages_->answers = {MessageAnswer::Yes}; // overwrite run1.txt
        Button("SaveFile")->click();
    }

    // The page said why, and nothing on disk changed.
    void ExpectRefusedWith(int error, const QStringList& files) {
        ASSERT_EQ(messages_->shown.size(), 2U);
        EXPECT_EQ(messages_->shown[0].title, QStringLiteral("Pre-existing Filename"));
        EXPECT_EQ(messages_->shown[1].icon, MessageIcon::Exclamation);
        EXPECT_EQ(messages_->shown[1].text,
                  QStringLiteral("The report could not be saved as \"%1\": %2.")
                      .arg(Report(), SystemReason(error)));
        EXPECT_EQ(ReadAll(Report()), earlier_);
        EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  files);
        EXPECT_EQ(Label()->text(), QStringLiteral("run1.txt"));
        EXPECT_NE(Label()->palette().color(QPalette::Window), QColor(0, 255, 0));
    }

    // Others may enter the temporary folder and read, never write, the reports folder.
    void LockReportsFolder() {
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::ExeOther);
    }

    // Lets everyone write the earlier report, though not create files beside it.
    void MakeReportWritableByAll() {
        QFile::setPermissions(Report(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                            QFile::WriteOther);
    }

    // The report the page writes with every section ticked.
    QByteArray WholeReport() {
        ReportSections all{};
        all.fill(true);
        const std::optional<QByteArray> report =
            WriteReport(State(), all, FixedClock(TestMoment()));
        return report ? *report : QByteArray("<no report>");
    }

    QPushButton* Button(const char* name) {
        return ControlOf<QPushButton>(PageId::SaveResults, QString::fromLatin1(name));
    }
    QLabel* Label() { return ControlOf<QLabel>(PageId::SaveResults, "FileNameLabel"); }
    QString Report() const { return folder_ + QStringLiteral("/run1.txt"); }

    QString folderBefore_;
    QString folder_;
    QByteArray earlier_;
    std::optional<TmpfsMount> small_;
};

TEST_F(SaveFaultTest, SaveOntoFullFileSystem_SaysNoSpaceAndKeepsEarlierReport) {
    if (const std::optional<QString> why = MountSmallFileSystem()) {
        GTEST_SKIP() << "a full file system needs a small tmpfs, and mounting one on "
                     << folder_.toStdString() << " failed: " << why->toStdString()
                     << " (the test must run as root, with the right to mount)";
    }
    ASSERT_NO_FATAL_FAILURE(SaveEarlierReport());
    ASSERT_NO_FATAL_FAILURE(FillFileSystem(folder_ + QStringLiteral("/filler")));
    messages_->shown.clear();
    SaveBiggerReport();
    ExpectRefusedWith(ENOSPC, {QStringLiteral("filler"), QStringLiteral("run1.txt")});
}

// Root passes any permission, so as root the save is made acting as an ordinary user.
TEST_F(SaveFaultTest, SaveIntoReadOnlyFolder_SaysPermissionDeniedAndKeepsEarlierReport) {
    ASSERT_NO_FATAL_FAILURE(SaveEarlierReport());
    messages_->shown.clear();
    LockReportsFolder();
    {
        const ActingAsNobody nobody;
        ASSERT_FALSE(nobody.Failed()) << "cannot act as user " << ActingAsNobody::kNobody;
        SaveBiggerReport();
    }
    ExpectRefusedWith(EACCES, {QStringLiteral("run1.txt")});
}

// The atomic save needs a new file beside the report; a folder that refuses new files but
// holds a report the user may write gets the report written in place.
TEST_F(SaveFaultTest, OverwriteWritableReportInReadOnlyFolder_WritesItInPlace) {
    ASSERT_NO_FATAL_FAILURE(SaveEarlierReport());
    messages_->shown.clear();
    MakeReportWritableByAll();
    LockReportsFolder();
    {
        const ActingAsNobody nobody;
        ASSERT_FALSE(nobody.Failed()) << "cannot act as user " << ActingAsNobody::kNobody;
        SaveBiggerReport();
    }
    ASSERT_EQ(messages_->shown.size(), 1U);
    EXPECT_EQ(messages_->shown[0].title, QStringLiteral("Pre-existing Filename"));
    EXPECT_EQ(Label()->text(), QStringLiteral("run1.txt has been saved!"));
    EXPECT_EQ(Label()->palette().color(QPalette::Window), QColor(0, 255, 0));
    const QByteArray written = ReadAll(Report());
    EXPECT_GT(written.size(), earlier_.size());
    EXPECT_EQ(written, WholeReport());
    EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("run1.txt")});
}

TEST_F(SaveFaultTest, InPlaceWriteOntoFullFileSystem_SaysTheFileMayBeIncomplete) {
    if (const std::optional<QString> why = MountSmallFileSystem()) {
        GTEST_SKIP() << "a full file system needs a small tmpfs, and mounting one on "
                     << folder_.toStdString() << " failed: " << why->toStdString()
                     << " (the test must run as root, with the right to mount)";
    }
    ASSERT_NO_FATAL_FAILURE(SaveEarlierReport());
    ASSERT_NO_FATAL_FAILURE(FillFileSystem(folder_ + QStringLiteral("/filler")));
    messages_->shown.clear();
    MakeReportWritableByAll();
    LockReportsFolder();
    {
        const ActingAsNobody nobody;
        ASSERT_FALSE(nobody.Failed()) << "cannot act as user " << ActingAsNobody::kNobody;
        SaveBiggerReport();
    }
    ASSERT_EQ(messages_->shown.size(), 2U);
    EXPECT_EQ(messages_->shown[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(messages_->shown[1].text.toStdString(),
              QStringLiteral("The report could not be saved as \"%1\": %2.\rThe file was being "
                             "written in place and may be incomplete.")
                  .arg(Report(), SystemReason(ENOSPC))
                  .toStdString());
    EXPECT_EQ(Label()->text(), QStringLiteral("run1.txt"));
    EXPECT_NE(Label()->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("filler"), QStringLiteral("run1.txt")}));
}

} // namespace
} // namespace talverwick::testing
