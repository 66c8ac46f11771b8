/*
 * Drives the uninstall launcher from its startup form on the fake platform and fake message boxes,
 * covering each way the flow can end. These are cancelling, a missing log, an uninstaller in the
 * system folder, one found only by search, none found, giving up on the NotFound page, and a start
 * that fails. Tests that loop over cases build a fresh platform, message boxes and launcher for
 * each row. They also flush deferred deletes at the end of each row, so forms from one row do not
 * linger as top-level widgets for the next.
 */
#include "flow_support.h"

#include <QTest>
#include <functional>

TEST_F(LauncherFlow, StartForm_AsksWithYesAsDefaultThenCancel) {
    launcher.run();
    Start* start = launcher.start();
    ASSERT_NE(start, nullptr);
    auto* yes = ControlOf<QPushButton>(start, "Yes");
    auto* cancel = ControlOf<QPushButton>(start, "Cancel");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(cancel, nullptr);

    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(start->windowTitle(), QStringLiteral("Uninstall"));
    EXPECT_EQ(ControlOf<QLabel>(start, "Label1")->text(),
              QStringLiteral("Uninstall Talverwick Lite?"));
    // Yes is the default button, so Enter confirms, and Tab moves from Yes to Cancel.
    EXPECT_TRUE(yes->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_EQ(start->focusWidget(), yes);
    EXPECT_EQ(yes->nextInFocusChain(), cancel);
    // No browsing has begun before the user answers.
    EXPECT_EQ(launcher.items().BrowseStage, 0);
}

TEST_F(LauncherFlow, CancelEscOrCloseBox_EndsWithoutLookingForAnything) {
    const struct {
        const char* way;
        std::function<void(Start*)> act;
    } cases[] = {
        {"Cancel", [](Start* s) { ControlOf<QPushButton>(s, "Cancel")->click(); }},
        {"Esc", [](Start* s) { QTest::keyClick(s, Qt::Key_Escape); }},
        {"close box", [](Start* s) { s->close(); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.way);
        // Fresh doubles for each row keep earlier rows' records of searches, starts and messages
        // out of this row's checks.
        FakePlatform untouched;
        FakeMessageBoxes silent;
        Launcher fresh(untouched, silent);
        fresh.run();

        row.act(fresh.start());

        EXPECT_TRUE(fresh.hasEnded());
        // Ending releases the startup form, and no Uninstall form was ever made.
        EXPECT_EQ(fresh.start(), nullptr);
        EXPECT_EQ(fresh.uninstall(), nullptr);
        EXPECT_TRUE(silent.shown.isEmpty());
        EXPECT_TRUE(untouched.searches.isEmpty());
        EXPECT_TRUE(untouched.starts.isEmpty());
        // This destroys the forms closed in this row before the next row builds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, LogMissing_ShowsItsMessageAndEnds) {
    // Only the uninstaller exists, so the missing log is the only thing that can stop the flow.
    platform.files.clear();
    platform.files.insert(platform.system + QStringLiteral("/ST6UNST.EXE"));
    launcher.run();

    // The keypress goes to the form rather than to a button, so it reaches Yes only as the default
    // button.
    QTest::keyClick(launcher.start(), Qt::Key_Return); // Enter answers Yes

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, LogMissingMessage);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(messages.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("uninstall Talverwick Lite"));
    EXPECT_TRUE(launcher.hasEnded());
    EXPECT_TRUE(platform.starts.isEmpty());
    // No search and no start shows that the log is checked before the uninstaller is looked for.
    EXPECT_TRUE(platform.searches.isEmpty());
}

TEST_F(LauncherFlow, UninstallerInSystemFolder_StartedWithDashNAndLogAndNoSearch) {
    const struct {
        const char* application;
        const char* log;
    } cases[] = {
        {"/opt/talverwick lite", "/opt/talverwick lite/ST6UNST.LOG"},
        {"/", "//ST6UNST.LOG"}, // a folder at the root gives two separators, passed on as such
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.application);
        FakePlatform machine;
        machine.application = QString::fromUtf8(row.application);
        // The log and the uninstaller in the system folder are both present, so the launcher can
        // start it without searching the tree.
        machine.files = {QString::fromUtf8(row.log),
                         machine.system + QStringLiteral("/ST6UNST.EXE")};
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.run();

        ControlOf<QPushButton>(fresh.start(), "Yes")->click();

        ASSERT_EQ(machine.starts.size(), 1);
        EXPECT_EQ(machine.starts[0].program, machine.system + QStringLiteral("/ST6UNST.EXE"));
        EXPECT_EQ(machine.starts[0].arguments,
                  (QStringList{QStringLiteral("-n"), QString::fromUtf8(row.log)}));
        EXPECT_TRUE(machine.searches.isEmpty());
        EXPECT_TRUE(silent.shown.isEmpty());
        // The Uninstall form is looked up among top-level widgets because the launcher has already
        // ended and may no longer hold it.
        EXPECT_EQ(ControlOf<QLabel>(Form("Uninstall"), "Label2")->text(),
                  QStringLiteral("File found.  Running Uninstallation..."));
        EXPECT_TRUE(fresh.hasEnded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, UninstallerOnlyFoundBySearch_StartsThatPath) {
    // Nothing exists in the system folder, so the only source of the uninstaller is the tree
    // search.
    platform.found = {QStringLiteral("/usr/share/toolkit/ST6UNST.EXE")};

    confirm();

    // One search is made, rooted at "/", for the uninstaller's file name.
    EXPECT_EQ(platform.searches, QStringList{QStringLiteral("/|ST6UNST.EXE")});
    ASSERT_EQ(platform.starts.size(), 1);
    EXPECT_EQ(platform.starts[0].program, QStringLiteral("/usr/share/toolkit/ST6UNST.EXE"));
    EXPECT_EQ(platform.starts[0].arguments, (QStringList{QStringLiteral("-n"), logPath()}));
    EXPECT_TRUE(launcher.hasEnded());
}

TEST_F(LauncherFlow, UninstallerNowhere_OpensNotFoundAndHidesUninstall) {
    // A search that throws and a search that finds nothing both lead to the same NotFound page,
    // with no message shown.
    for (const bool searchFails : {false, true}) {
        SCOPED_TRACE(searchFails ? "search fails" : "search finds nothing");
        FakePlatform machine;
        machine.files = {machine.application + QStringLiteral("/ST6UNST.LOG")};
        machine.searchFails = searchFails;
        FakeMessageBoxes silent;
        Launcher fresh(machine, silent);
        fresh.run();

        ControlOf<QPushButton>(fresh.start(), "Yes")->click();

        ASSERT_NE(fresh.notFound(), nullptr);
        EXPECT_TRUE(fresh.notFound()->isVisible());
        EXPECT_EQ(fresh.notFound()->windowTitle(), QStringLiteral("Executable Not Found"));
        ASSERT_NE(fresh.uninstall(), nullptr);
        EXPECT_TRUE(fresh.uninstall()->isHidden());
        EXPECT_EQ(fresh.start(), nullptr);
        // Browsing moves to stage 1 once the NotFound page opens.
        EXPECT_EQ(fresh.items().BrowseStage, 1);
        // The launcher keeps running, waiting for the user to browse or give up.
        EXPECT_FALSE(fresh.hasEnded());
        EXPECT_TRUE(silent.shown.isEmpty());
        EXPECT_TRUE(machine.starts.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, GivingUpOnNotFound_ShowsMissingMessageAndEnds) {
    const struct {
        const char* way;
        std::function<void(NotFound*)> act;
    } cases[] = {
        {"Continue", [](NotFound* n) { ControlOf<QPushButton>(n, "Continue")->click(); }},
        {"close box", [](NotFound* n) { n->close(); }},
        {"Esc", [](NotFound* n) { QTest::keyClick(n, Qt::Key_Escape); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.way);
        FakePlatform machine;
        machine.files = {machine.application + QStringLiteral("/ST6UNST.LOG")};
        FakeMessageBoxes told;
        Launcher fresh(machine, told);
        fresh.run();
        ControlOf<QPushButton>(fresh.start(), "Yes")->click();
        ASSERT_NE(fresh.notFound(), nullptr);
        // The status label is taken while the Uninstall form is still held; it stays readable
        // until this row's deferred deletes run.
        QLabel* status = ControlOf<QLabel>(fresh.uninstall(), "Label2");

        row.act(fresh.notFound());

        EXPECT_EQ(told.texts(), QStringList{ExeMissingMessage});
        EXPECT_EQ(status->text(), QStringLiteral("File Not Found."));
        // Giving up records that no uninstaller was found, and nothing is started.
        EXPECT_EQ(fresh.items().ExeFound, 0);
        EXPECT_EQ(fresh.notFound(), nullptr);
        EXPECT_TRUE(machine.starts.isEmpty());
        EXPECT_TRUE(fresh.hasEnded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LauncherFlow, UninstallerThatCannotStart_ShowsErrorAndEnds) {
    // The uninstaller is in the system folder, so no search happens, but starting it fails.
    platform.files.insert(platform.system + QStringLiteral("/ST6UNST.EXE"));
    platform.startSucceeds = false;

    confirm();

    ASSERT_EQ(platform.starts.size(), 1);
    EXPECT_EQ(messages.texts(), QStringList{CannotRunMessage});
    // The failed start still releases the Uninstall form.
    EXPECT_EQ(launcher.uninstall(), nullptr);
    EXPECT_TRUE(launcher.hasEnded());
}
