#include "flow_support.h"

#include <QTest>
#include <functional>

namespace talverwick::uninstall {

TEST_F(LauncherFlow, StartForm_AsksWithYesAsDefaultThenCancel) {
    launcher_.Run();
    Start* start = launcher_.StartForm();
    ASSERT_NE(start, nullptr);
    auto* yes = ControlOf<QPushButton>(start, "Yes");
    auto* cancel = ControlOf<QPushButton>(start, "Cancel");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(cancel, nullptr);

    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(start->windowTitle(), QStringLiteral("Uninstall"));
    EXPECT_EQ(ControlOf<QLabel>(start, "Label1")->text(),
              QStringLiteral("Uninstall Talverwick Lite?"));
    EXPECT_TRUE(yes->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_EQ(start->focusWidget(), yes);
    EXPECT_EQ(yes->nextInFocusChain(), cancel);
    EXPECT_EQ(launcher_.Items().BrowseStage, 0);
}

TEST_F(LauncherFlow, CancelEscOrCloseBox_EndsWithoutLookingForAnything) {
    const struct {
        const char* Way;
        std::function<void(Start*)> Act;
    } cases[] = {
        {.Way = "Cancel", .Act = [](Start* s) { ControlOf<QPushButton>(s, "Cancel")->click(); }},
        {.Way = "Esc", .Act = [](Start* s) { QTest::keyClick(s, Qt::Key_Escape); }},
        {.Way = "close box", .Act = [](Start* s) { s->close(); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Way);
        FakePlatform untouched;
        FakeMessageBoxes silent;
        Launcher fresh(untouched, silent);
        fresh.Run();

        row.Act(fresh.StartForm());

        EXPECT_TRUE(fresh.HasEnded());
        EXPECT_EQ(fresh.StartForm(), nullptr);
        EXPECT_EQ(fresh.UninstallForm(), nullptr);
        EXPECT_TRUE(silent.Shown.isEmpty());
        EXPECT_TRUE(untouched.Searches.isEmpty());
        EXPECT_TRUE(untouched.Starts.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, LogMissing_ShowsItsMessageAndEnds) {
    platform_.Files.clear();
    platform_.Files.insert(platform_.System + QStringLiteral("/ST6UNST.EXE"));
    launcher_.Run();

    QTest::keyClick(launcher_.StartForm(), Qt::Key_Return); // Enter answers Yes

    ASSERT_EQ(messages_.Shown.size(), 1);
    EXPECT_EQ(messages_.Shown[0].Text, kLogMissingMessage);
    EXPECT_EQ(messages_.Shown[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(messages_.Shown[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(messages_.Shown[0].Title, QStringLiteral("uninstall Talverwick Lite"));
    EXPECT_TRUE(launcher_.HasEnded());
    EXPECT_TRUE(platform_.Starts.isEmpty());
    EXPECT_TRUE(platform_.Searches.isEmpty());
}

TEST_F(LauncherFlow, UninstallerInSystemFolder_StartedWithDashNAndLogAndNoSearch) {
    const struct {
        const char* Application;
        const char* Log;
    } cases[] = {
        {.Application = "/opt/talverwick lite", .Log = "/opt/talverwick lite/ST6UNST.LOG"},
        // a folder at the root gives two separators, passed on as such
        {.Application = "/", .Log = "//ST6UNST.LOG"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Application);
        FakePlatform machine;
        machine.Application = QString::fromUtf8(row.Application);
        machine.Files = {QString::fromUtf8(row.Log),
                         machine.System + QStringLiteral("/ST6UNST.EXE")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.Run();

        ControlOf<QPushButton>(fresh.StartForm(), "Yes")->click();

        ASSERT_EQ(machine.Starts.size(), 1);
        EXPECT_EQ(machine.Starts[0].Program, machine.System + QStringLiteral("/ST6UNST.EXE"));
        EXPECT_EQ(machine.Starts[0].Arguments,
                  (QStringList{QStringLiteral("-n"), QString::fromUtf8(row.Log)}));
        EXPECT_TRUE(machine.Searches.isEmpty());
        EXPECT_TRUE(silent.Shown.isEmpty());
        EXPECT_EQ(ControlOf<QLabel>(Form("Uninstall"), "Label2")->text(),
                  QStringLiteral("File found.  Running Uninstallation..."));
        EXPECT_TRUE(fresh.HasEnded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, UninstallerOnlyFoundBySearch_StartsThatPath) {
    platform_.Found = {QStringLiteral("/usr/share/toolkit/ST6UNST.EXE")};

    Confirm();

    EXPECT_EQ(platform_.Searches, QStringList{QStringLiteral("/|ST6UNST.EXE")});
    ASSERT_EQ(platform_.Starts.size(), 1);
    EXPECT_EQ(platform_.Starts[0].Program, QStringLiteral("/usr/share/toolkit/ST6UNST.EXE"));
    EXPECT_EQ(platform_.Starts[0].Arguments, (QStringList{QStringLiteral("-n"), LogFile()}));
    EXPECT_TRUE(launcher_.HasEnded());
}

TEST_F(LauncherFlow, UninstallerNowhere_OpensNotFoundAndHidesUninstall) {
    for (const bool searchFails : {false, true}) {
        SCOPED_TRACE(searchFails ? "search fails" : "search finds nothing");
        FakePlatform machine;
        machine.Files = {machine.Application + QStringLiteral("/ST6UNST.LOG")};
        machine.SearchFails = searchFails;
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.Run();

        ControlOf<QPushButton>(fresh.StartForm(), "Yes")->click();

        ASSERT_NE(fresh.NotFoundForm(), nullptr);
        EXPECT_TRUE(fresh.NotFoundForm()->isVisible());
        EXPECT_EQ(fresh.NotFoundForm()->windowTitle(), QStringLiteral("Executable Not Found"));
        ASSERT_NE(fresh.UninstallForm(), nullptr);
        EXPECT_TRUE(fresh.UninstallForm()->isHidden());
        EXPECT_EQ(fresh.StartForm(), nullptr);
        EXPECT_EQ(fresh.Items().BrowseStage, 1);
        EXPECT_FALSE(fresh.HasEnded());
        EXPECT_TRUE(silent.Shown.isEmpty());
        EXPECT_TRUE(machine.Starts.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, GivingUpOnNotFound_ShowsMissingMessageAndEnds) {
    const struct {
        const char* Way;
        std::function<void(NotFound*)> Act;
    } cases[] = {
        {.Way = "Continue",
         .Act = [](NotFound* n) { ControlOf<QPushButton>(n, "Continue")->click(); }},
        {.Way = "close box", .Act = [](NotFound* n) { n->close(); }},
        {.Way = "Esc", .Act = [](NotFound* n) { QTest::keyClick(n, Qt::Key_Escape); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Way);
        FakePlatform machine;
        machine.Files = {machine.Application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes told;
        Launcher fresh(machine, told);
        fresh.Run();
        ControlOf<QPushButton>(fresh.StartForm(), "Yes")->click();
        ASSERT_NE(fresh.NotFoundForm(), nullptr);
        QLabel* status = ControlOf<QLabel>(fresh.UninstallForm(), "Label2");

        row.Act(fresh.NotFoundForm());

        EXPECT_EQ(told.Texts(), QStringList{kExeMissingMessage});
        EXPECT_EQ(status->text(), QStringLiteral("File Not Found."));
        EXPECT_EQ(fresh.Items().ExeFound, 0);
        EXPECT_EQ(fresh.NotFoundForm(), nullptr);
        EXPECT_TRUE(machine.Starts.isEmpty());
        EXPECT_TRUE(fresh.HasEnded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, UninstallerThatCannotStart_ShowsErrorAndEnds) {
    platform_.Files.insert(platform_.System + QStringLiteral("/ST6UNST.EXE"));
    platform_.StartSucceeds = false;

    Confirm();

    ASSERT_EQ(platform_.Starts.size(), 1);
    EXPECT_EQ(messages_.Texts(), QStringList{kCannotRunMessage});
    EXPECT_EQ(launcher_.UninstallForm(), nullptr);
    EXPECT_TRUE(launcher_.HasEnded());
}

} // namespace talverwick::uninstall
