#include "uninstall.h"

#include "launcher.h"
#include "message_boxes.h"
#include "platform.h"
#include "public.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace talverwick::uninstall {

namespace {

const QString kControlPanelAdvice =
    QStringLiteral("Please try using the add/remove programs option in the control panel.");

} // namespace

Uninstall::Uninstall(Launcher& launcher) : launcher_(launcher) {
    CreateControls();
    LayoutControls();
}

void Uninstall::CreateControls() {
    setObjectName(QStringLiteral("Uninstall"));
    setWindowTitle(QStringLiteral("Uninstalling Talverwick Lite"));
    Label1 = new QLabel(QStringLiteral("Uninstalling Talverwick Lite ...."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Locating   ST6UNST.EXE ..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
}

void Uninstall::LayoutControls() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 20, 24, 20);
    page->setSpacing(14);
    page->addWidget(Label1);
    page->addWidget(Label2);
    setMinimumWidth(380);
    setFixedHeight(sizeHint().height());
}

void Uninstall::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void Uninstall::SearchAndStart() {
    try {
        TrySearchAndStart();
    } catch (...) {
        FailAndEnd();
    }
}

void Uninstall::TrySearchAndStart() {
    Public& items = launcher_.Items();
    items.ExeName = QStringLiteral("ST6UNST.EXE");
    items.LogPath =
        JoinPath(launcher_.PlatformLayer().ApplicationFolder(), QStringLiteral("ST6UNST.LOG"));
    show();
    Label2->setText(QStringLiteral("Checking for ST6UNST.LOG..."));
    if (!launcher_.PlatformLayer().IsRegularFile(items.LogPath)) {
        Tell(QStringLiteral("The installation log file is not in the expected location.\r"
                            "Uninstall cannot run.\r") +
             kControlPanelAdvice);
        launcher_.EndProgram();
        return;
    }
    const QString exePath = LocateUninstaller();
    if (exePath.isEmpty()) {
        launcher_.LoadNotFound();
        return;
    }
    StartUninstaller(exePath);
}

// The system folder first, then the whole file system the launcher lies on. A file someone
// else could have planted or changed is never taken; it is noted in SkippedCandidates.
QString Uninstall::LocateUninstaller() {
    Platform& platform = launcher_.PlatformLayer();
    Public& items = launcher_.Items();
    items.SkippedCandidates.clear();
    QStringList refused; // the search may come upon the system folder's file again
    QStringList skipped;
    const Platform::Acceptance trusted = [&platform, &refused, &skipped](const QString& path) {
        if (refused.contains(path)) {
            return false;
        }
        const QString reason = platform.UnsafeReason(path);
        if (!reason.isEmpty()) {
            refused.append(path);
            skipped.append(QStringLiteral("%1 (%2)").arg(path, reason));
        }
        return reason.isEmpty();
    };
    const QString candidate = JoinPath(platform.SystemFolder(), items.ExeName);
    QString found;
    if (platform.IsRegularFile(candidate) && trusted(candidate)) {
        found = candidate;
    } else {
        const QString root = SearchRoot(platform.ApplicationFolder(), platform.MountPoints());
        found = LocateFile(platform, root, items.ExeName, trusted);
    }
    items.SkippedCandidates = skipped;
    return found;
}

void Uninstall::FinishAfterBrowsing() {
    if (launcher_.Items().BrowseStage != 1) {
        return;
    }
    try {
        TryFinishAfterBrowsing();
    } catch (...) {
        FailAndEnd();
    }
}

void Uninstall::TryFinishAfterBrowsing() {
    const Public& items = launcher_.Items();
    if (items.ExeFound == 0) {
        Label2->setText(QStringLiteral("File Not Found."));
        Tell(QStringLiteral("A necessary executable file cannot be found.\r"
                            "Uninstall cannot run.\r") +
             kControlPanelAdvice);
        launcher_.EndProgram();
        return;
    }
    StartUninstaller(items.ChosenExePath);
}

void Uninstall::StartUninstaller(const QString& exePath) {
    Label2->setText(QStringLiteral("File found.  Running Uninstallation..."));
    const QStringList arguments{QStringLiteral("-n"), launcher_.Items().LogPath};
    if (!launcher_.PlatformLayer().StartDetached(exePath, arguments)) {
        FailAndEnd();
        return;
    }
    launcher_.EndProgram();
}

void Uninstall::FailAndEnd() {
    Tell(QStringLiteral("Error - Uninstall cannot run.\r") + kControlPanelAdvice);
    launcher_.UnloadUninstall();
    launcher_.EndProgram();
}

void Uninstall::Tell(const QString& text) {
    launcher_.Messages().Show(QMessageBox::NoIcon, QMessageBox::Ok,
                              QString::fromLatin1(kMessageTitle), text);
}

} // namespace talverwick::uninstall
