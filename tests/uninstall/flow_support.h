#pragma once

#include "fake_message_boxes.h"
#include "fake_platform.h"
#include "launcher.h"
#include "not_found.h"
#include "start.h"
#include "uninstall.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace talverwick::uninstall {

// The launcher's messages, as the user reads them.
inline const QString kControlPanelAdvice =
    QStringLiteral("Please try using the add/remove programs option in the control panel.");
inline const QString kLogMissingMessage =
    QStringLiteral("The installation log file is not in the expected location.\r"
                   "Uninstall cannot run.\r") +
    kControlPanelAdvice;
inline const QString kExeMissingMessage =
    QStringLiteral("A necessary executable file cannot be found.\rUninstall cannot run.\r") +
    kControlPanelAdvice;
inline const QString kCannotRunMessage =
    QStringLiteral("Error - Uninstall cannot run.\r") + kControlPanelAdvice;

// A top-level form by its name, also one that is unloaded but not yet destroyed.
inline QWidget* Form(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name)) {
            return widget;
        }
    }
    return nullptr;
}

template <class Control> Control* ControlOf(QWidget* form, const char* name) {
    return form ? form->findChild<Control*>(QString::fromLatin1(name)) : nullptr;
}

// A launcher on the test doubles, with the log in place unless a test removes it.
class LauncherFlow : public testing::Test {
protected:
    LauncherFlow() { platform_.Files.insert(LogFile()); }

    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString LogFile() const { return platform_.Application + QStringLiteral("/ST6UNST.LOG"); }

    // Runs the launcher and answers Yes on the startup form.
    void Confirm() {
        launcher_.Run();
        QPushButton* yes = ControlOf<QPushButton>(launcher_.StartForm(), "Yes");
        ASSERT_NE(yes, nullptr);
        yes->click();
    }

    // Runs the launcher up to the NotFound page: the uninstaller is nowhere.
    void ConfirmWithUninstallerNowhere() {
        ASSERT_NO_FATAL_FAILURE(Confirm());
        ASSERT_NE(launcher_.NotFoundForm(), nullptr);
    }

    FakePlatform platform_;
    FakeMessageBoxes messages_;
    Launcher launcher_{platform_, messages_};
};

} // namespace talverwick::uninstall
