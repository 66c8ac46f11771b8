// The launcher with its real platform layer: a temporary application folder holding the log, and
// a stand-in uninstaller in a temporary system folder that writes down the arguments it gets.
// Both lie in a private scratch folder, since a file under a folder that others may write to is
// never started.

#include "fake_message_boxes.h"
#include "launcher.h"
#include "private_scratch.h"
#include "real_platform.h"
#include "start.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace talverwick::uninstall {

namespace {

struct Installation {
    const char* Name;
    const char* ApplicationFolder;
};

class UninstallEndToEnd : public testing::TestWithParam<Installation> {
protected:
    void SetUp() override {
        if (!HomeIsPrivate()) {
            GTEST_SKIP() << "the home folder is open to other users: "
                         << UnsafeReason(QDir::homePath()).toStdString();
        }
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir().mkpath(Application()));
        ASSERT_TRUE(QDir().mkpath(System()));
        const QFile::Permissions closed = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(System(), closed));
        QFile log(Application() + QStringLiteral("/ST6UNST.LOG"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }

    QString Application() const {
        return root_.filePath(QString::fromUtf8(GetParam().ApplicationFolder));
    }
    QString System() const { return root_.filePath(QStringLiteral("system")); }
    QString Received() const { return root_.filePath(QStringLiteral("received.txt")); }

    // A shell script standing in for the uninstaller: one line per argument it receives.
    void InstallStandIn(bool executable) const {
        QFile script(System() + QStringLiteral("/ST6UNST.EXE"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        const QByteArray target = QFile::encodeName(Received());
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + target + ".part' && mv '" + target +
                     ".part' '" + target + "'\n");
        script.close();
        const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
        ASSERT_TRUE(script.setPermissions(executable ? readable | QFile::ExeOwner : readable));
    }

    // Runs the launcher and confirms with Yes on its startup form.
    void Confirm() {
        launcher_.Run();
        auto* yes = launcher_.StartForm()->findChild<QPushButton*>(QStringLiteral("Yes"));
        ASSERT_NE(yes, nullptr);
        QTest::mouseClick(yes, Qt::LeftButton);
    }

    QTemporaryDir root_{PrivateScratchTemplate()};
    RealPlatform platform_{Application(), System()};
    FakeMessageBoxes messages_;
    Launcher launcher_{platform_, messages_};
};

} // namespace

TEST_P(UninstallEndToEnd, ConfirmWithYes_UninstallerReceivesDashNAndLogPath) {
    InstallStandIn(true);

    Confirm();

    EXPECT_TRUE(launcher_.HasEnded());
    EXPECT_TRUE(messages_.Shown.isEmpty()) << messages_.Texts().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Received()); }, 30000));
    QFile arguments(Received());
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
              QStringLiteral("-n\n") + Application() + QStringLiteral("/ST6UNST.LOG\n"));
}

TEST_P(UninstallEndToEnd, UninstallerThatCannotRun_ShowsErrorAndEnds) {
    InstallStandIn(false);

    Confirm();

    EXPECT_EQ(messages_.Texts(),
              QStringList{QStringLiteral("Error - Uninstall cannot run.\rPlease try using the "
                                         "add/remove programs option in the control panel.")});
    EXPECT_TRUE(launcher_.HasEnded());
    EXPECT_FALSE(QFile::exists(Received()));
}

INSTANTIATE_TEST_SUITE_P(Folders, UninstallEndToEnd,
                         testing::Values(Installation{.Name = "Plain", .ApplicationFolder = "app"},
                                         Installation{
                                             .Name = "SpaceAndQuote",
                                             .ApplicationFolder = "Talverwick \"Lite\" app"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace talverwick::uninstall
