/*
 * The progress form that finds and starts the uninstaller. loadStep checks for the installation
 * log, looks in the system folder and then across the launcher's drive, and either starts the
 * uninstaller or asks the launcher for the NotFound page. secondStage runs only once BrowseStage
 * is 1; it starts the chosen file or reports that none was found. Each failure shown here is
 * followed by a message and the end of the program through the launcher.
 */
#include "uninstall.h"

#include "launcher.h"
#include "message_boxes.h"
#include "platform.h"
#include "public.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString ControlPanelAdvice =
    QStringLiteral("Please try using the add/remove programs option in the control panel.");

} // namespace

Uninstall::Uninstall(Launcher& launcher) : launcher_(launcher) {
    createControls();
    layoutControls();
}

void Uninstall::createControls() {
    setObjectName(QStringLiteral("Uninstall"));
    setWindowTitle(QStringLiteral("Uninstalling Talverwick Lite"));
    Label1 = new QLabel(QStringLiteral("Uninstalling Talverwick Lite ...."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Locating   ST6UNST.EXE ..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
}

void Uninstall::layoutControls() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 20, 24, 20);
    page->setSpacing(14);
    page->addWidget(Label1);
    page->addWidget(Label2);
    setMinimumWidth(380);
    setFixedHeight(sizeHint().height());
}

void Uninstall::closeEvent(QCloseEvent* event) {
    // The close box does nothing while the form works; the program ends through the launcher
    // instead.
    event->ignore();
}

void Uninstall::loadStep() {
    // Any exception from the steps below becomes the generic error message and ends the program.
    try {
        runLoadStep();
    } catch (...) {
        failAndEnd();
    }
}

void Uninstall::runLoadStep() {
    Public& items = launcher_.items();
    // Both items are set before anything else, because the later steps read them.
    items.ExeName = QStringLiteral("ST6UNST.EXE");
    items.LogPath =
        JoinPath(launcher_.platform().applicationFolder(), QStringLiteral("ST6UNST.LOG"));
    // Shown before the checks so the status text is visible while they run.
    show();
    Label2->setText(QStringLiteral("Checking for ST6UNST.LOG..."));
    if (!launcher_.platform().isRegularFile(items.LogPath)) {
        tell(QStringLiteral("The installation log file is not in the expected location.\r"
                            "Uninstall cannot run.\r") +
             ControlPanelAdvice);
        launcher_.endProgram();
        return;
    }
    const QString exePath = locateUninstaller();
    if (exePath.isEmpty()) {
        // Nothing trusted was found, so the NotFound page takes over from here.
        launcher_.loadNotFound();
        return;
    }
    startUninstaller(exePath);
}

// The system folder first, then the whole file system the launcher lies on. A file someone
// else could have planted or changed is never taken; it is noted in SkippedCandidates.
QString Uninstall::locateUninstaller() {
    Platform& platform = launcher_.platform();
    Public& items = launcher_.items();
    items.SkippedCandidates.clear();
    QStringList refused; // the search may come upon the system folder's file again
    QStringList skipped;
    const Platform::Acceptance trusted = [&platform, &refused, &skipped](const QString& path) {
        // A path already refused is refused again without a second check and without a second
        // entry in skipped.
        if (refused.contains(path)) {
            return false;
        }
        const QString reason = platform.unsafeReason(path);
        if (!reason.isEmpty()) {
            refused.append(path);
            skipped.append(QStringLiteral("%1 (%2)").arg(path, reason));
        }
        return reason.isEmpty();
    };
    const QString candidate = JoinPath(platform.systemFolder(), items.ExeName);
    QString found;
    // The drive search runs only when the system folder's file is missing or refused.
    if (platform.isRegularFile(candidate) && trusted(candidate)) {
        found = candidate;
    } else {
        const QString root = SearchRoot(platform.applicationFolder(), platform.mountPoints());
        found = LocateFile(platform, root, items.ExeName, trusted);
    }
    // Assigned once the search is over, so SkippedCandidates holds only this run's list.
    items.SkippedCandidates = skipped;
    return found;
}

void Uninstall::secondStage() {
    // Does nothing unless the NotFound page has been opened.
    if (launcher_.items().BrowseStage != 1) {
        return;
    }
    try {
        runSecondStage();
    } catch (...) {
        failAndEnd();
    }
}

void Uninstall::runSecondStage() {
    const Public& items = launcher_.items();
    if (items.ExeFound == 0) {
        Label2->setText(QStringLiteral("File Not Found."));
        tell(QStringLiteral("A necessary executable file cannot be found.\r"
                            "Uninstall cannot run.\r") +
             ControlPanelAdvice);
        launcher_.endProgram();
        return;
    }
    startUninstaller(items.ChosenExePath);
}

void Uninstall::startUninstaller(const QString& exePath) {
    Label2->setText(QStringLiteral("File found.  Running Uninstallation..."));
    // The uninstaller gets "-n" and the log path as two separate arguments.
    const QStringList arguments{QStringLiteral("-n"), launcher_.items().LogPath};
    if (!launcher_.platform().startDetached(exePath, arguments)) {
        failAndEnd();
        return;
    }
    // The uninstaller runs on by itself; the launcher ends as soon as it has started.
    launcher_.endProgram();
}

void Uninstall::failAndEnd() {
    tell(QStringLiteral("Error - Uninstall cannot run.\r") + ControlPanelAdvice);
    launcher_.unloadUninstall();
    launcher_.endProgram();
}

// Texts use CR between lines, and every message carries the common title.
void Uninstall::tell(const QString& text) {
    launcher_.messages().show(QMessageBox::NoIcon, QMessageBox::Ok,
                              QString::fromLatin1(MessageTitle), text);
}
