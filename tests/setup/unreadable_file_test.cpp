// A training file the user may not read is listed like any other; choosing it shows the
// reader's own explanation rather than hiding the file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "file_lists.h"
#include "load_file.h"
#include "setup_test_support.h"

namespace talverwick {
namespace {

// For the rest of its scope the process acts as the user "nobody" when it runs as root, since
// root reads any file whatever its permissions. Both the real and the effective user change
// (checks made with access() use the real one); the saved user stays root, so root's rights
// come back when the scope ends.
class ActingAsNobody {
public:
    static constexpr uid_t kNobody = 65534;
    ActingAsNobody() {
        if (::geteuid() == 0) {
            acting_ =
                ::setresgid(kNobody, kNobody, 0) == 0 && ::setresuid(kNobody, kNobody, 0) == 0;
            failed_ = !acting_;
        }
    }
    ~ActingAsNobody() {
        if (acting_ || failed_) {
            [[maybe_unused]] const int user = ::setresuid(0, 0, 0);
            [[maybe_unused]] const int group = ::setresgid(0, 0, 0);
        }
    }
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;
    bool Failed() const { return failed_; }

private:
    bool acting_ = false;
    bool failed_ = false;
};

TEST_F(SetupPagesTest, UnreadableTrainingFile_IsListedAndTheReaderSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFile::Permissions everyoneReads =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::copy(ExamplePath("and.net"), dir.filePath("and.net")));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("and.net"), everyoneReads));
    ASSERT_TRUE(QFile::copy(ExamplePath("and.net"), dir.filePath("locked.net")));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked.net"), QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyoneReads | QFile::ExeOwner |
                                                      QFile::ExeGroup | QFile::ExeOther));
    QDir::setCurrent(dir.path());
    {
        const ActingAsNobody nobody;
        ASSERT_FALSE(nobody.Failed()) << "cannot act as user " << ActingAsNobody::kNobody;
        LoadFile* load = App().Open<LoadFile>();
        auto* files = Control<FileList>(load, QStringLiteral("File1"));
        QStringList listed;
        for (int k = 0; k < files->count(); ++k) {
            listed << files->item(k)->text();
        }
        EXPECT_EQ(listed, QStringList({"and.net", "locked.net"}));
        DoubleClickFile(load, QStringLiteral("locked.net"));
    }
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(Messages().shown[0].text.toStdString(),
              std::string("locked.net: the file cannot be opened (") + std::strerror(EACCES) +
                  ").");
    EXPECT_EQ(State().NumPatterns, 0);
}

} // namespace
} // namespace talverwick
