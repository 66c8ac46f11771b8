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

namespace {

struct Installation {
    const char* name;
    const char* applicationFolder;
};

class UninstallEndToEnd : public testing::TestWithParam<Installation> {
protected:
    void SetUp() override {
        if (!HomeIsPrivate()) {
            GTEST_SKIP() << "the home folder is open to other users: "
                         << UnsafeReason(QDir::homePath()).toStdString();
        }
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(application()));
        ASSERT_TRUE(QDir().mkpath(system()));
        const QFile::Permissions closed = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(system(), closed));
        QFile log(application() + QStringLiteral("/ST6UNST.LOG"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }

    QString application() const {
        return root.filePath(QString::fromUtf8(GetParam().applicationFolder));
    }
    QString system() const { return root.filePath(QStringLiteral("system")); }
    QString received() const { return root.filePath(QStringLiteral("received.txt")); }

    // A shell script standing in for the uninstaller: one line per argument it receives.
    void installStandIn(bool executable) const {
        QFile script(system() + QStringLiteral("/ST6UNST.EXE"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        const QByteArray target = QFile::encodeName(received());
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + target + ".part' && mv '" + target +
                     ".part' '" + target + "'\n");
        script.close();
        const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
        ASSERT_TRUE(script.setPermissions(executable ? readable | QFile::ExeOwner : readable));
    }

    // Runs the launcher and confirms with Yes on its startup form.
    void confirm() {
        launcher.run();
        auto* yes = launcher.start()->findChild<QPushButton*>(QStringLiteral("Yes"));
        ASSERT_NE(yes, nullptr);
        QTest::mouseClick(yes, Qt::LeftButton);
    }

    QTemporaryDir root{PrivateScratchTemplate()};
    RealPlatform platform{application(), system()};
    FakeMessageBoxes messages;
    Launcher launcher{platform, messages};
};

} // namespace

TEST_P(UninstallEndToEnd, ConfirmWithYes_UninstallerReceivesDashNAndLogPath) {
    installStandIn(true);

    confirm();

    EXPECT_TRUE(launcher.hasEnded());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(received()); }, 30000));
    QFile arguments(received());
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
              QStringLiteral("-n\n") + application() + QStringLiteral("/ST6UNST.LOG\n"));
}

TEST_P(UninstallEndToEnd, UninstallerThatCannotRun_ShowsErrorAndEnds) {
    installStandIn(false);

    confirm();

    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Error - Uninstall cannot run.\rPlease try using the "
                                         "add/remove programs option in the control panel.")});
    EXPECT_TRUE(launcher.hasEnded());
    EXPECT_FALSE(QFile::exists(received()));
}

INSTANTIATE_TEST_SUITE_P(Folders, UninstallEndToEnd,
                         testing::Values(Installation{"Plain", "app"},
                                         Installation{"SpaceAndQuote", "Talverwick \"Lite\" app"}),
                         [](const auto& info) { return std::string(info.param.name); });
