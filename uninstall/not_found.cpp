/*
 * Builds the page that asks the user to find the uninstaller. It holds a drive list, a folder tree
 * and a file list filtered to the uninstaller's name, linked so that choosing a drive opens its
 * root and opening a folder lists its matching files. When an opened folder holds a file that
 * IsUninstallerName accepts, its path is stored in the launcher's items and the page hands back at
 * once. Continue, Esc or the close box hand back with nothing found. connectEvents runs last in
 * the constructor, so the folder changes made by load reach no handler.
 */
#include "not_found.h"

#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "launcher.h"
#include "platform.h"
#include "public.h"
#include "uninstall.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NotFound::NotFound(Launcher& launcher) : launcher_(launcher) {
    createControls();
    createBrowsers();
    layoutControls();
    load();
    connectEvents();
}

void NotFound::createControls() {
    setObjectName(QStringLiteral("NotFound"));
    setWindowTitle(QStringLiteral("Executable Not Found"));
    Label1 = new QLabel(QStringLiteral("The executable file \"ST6UNST.EXE\" could not be found.  "
                                       "Please indicate its location.  (It is normally found in "
                                       "the \"Windows\" directory.)"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("If unable to find file please press continue."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    SkippedText = new QLabel(this);
    SkippedText->setObjectName(QStringLiteral("SkippedText"));
    SkippedText->setWordWrap(true);
    SkippedText->setTextFormat(Qt::PlainText);
    SkippedText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SkippedText->hide();
    ExecutableText = new QLineEdit(QStringLiteral("File not found."), this);
    ExecutableText->setObjectName(QStringLiteral("ExecutableText"));
    ExecutableText->setAccessibleName(QStringLiteral("File chosen"));
    ExecutableText->setReadOnly(true);
    Continue = new QPushButton(QStringLiteral("&Continue"), this);
    Continue->setObjectName(QStringLiteral("Continue"));
    Continue->setAutoDefault(false); // Enter opens folders in the lists, never gives up
}

void NotFound::createBrowsers() {
    Drive1 = new DriveList(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    Dir1 = new DirList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(QStringLiteral("Folder"));
    File1 = new FileList(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(QStringLiteral("Files named ST6UNST.EXE"));
}

void NotFound::layoutControls() {
    auto* folders = new QVBoxLayout;
    folders->addWidget(Drive1);
    folders->addWidget(Dir1, 1);
    auto* files = new QVBoxLayout;
    files->addWidget(File1, 1);
    files->addWidget(ExecutableText);
    auto* browsers = new QHBoxLayout;
    browsers->setSpacing(12);
    browsers->addLayout(folders, 1);
    browsers->addLayout(files, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2, 1);
    bottom->addWidget(Continue);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(18, 16, 18, 16);
    page->setSpacing(12);
    page->addWidget(Label1);
    page->addWidget(SkippedText);
    page->addLayout(browsers, 1);
    page->addLayout(bottom);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, ExecutableText);
    setTabOrder(ExecutableText, Continue);
    resize(580, 420);
}

void NotFound::connectEvents() {
    connect(Drive1, &DriveList::activated, this, &NotFound::Drive1Change);
    connect(Dir1, &DirList::changed, this, &NotFound::Dir1Change);
    connect(File1, &FileList::itemActivated, this, &NotFound::File1DblClick);
    connect(Continue, &QPushButton::clicked, this, &NotFound::ContinueClick);
}

// Browsing starts in the launcher's own folder.
void NotFound::load() {
    Public& items = launcher_.items();
    // The Uninstall form is hidden while this page is up; HandBackFromNotFound shows it again.
    if (Uninstall* uninstall = launcher_.uninstall()) {
        uninstall->hide();
    }
    const Platform& platform = launcher_.platform();
    const QString start = QDir::fromNativeSeparators(platform.applicationFolder());
    // DriveRoots also gets the start folder, and selectDriveOf then picks the drive that holds it.
    Drive1->setDrives(DriveRoots(platform.mountPoints(), start));
    Drive1->selectDriveOf(start);
    // Candidates the search passed over are listed with the reason, so the user can decide whether
    // to pick one by hand.
    if (!items.SkippedCandidates.isEmpty()) {
        SkippedText->setText(QStringLiteral("Not started, since other users could have put them "
                                            "there or changed them:\n") +
                             items.SkippedCandidates.join(QLatin1Char('\n')));
        SkippedText->show();
    }
    Dir1->setPath(start);
    File1->setPattern(items.ExeName);
    // The file list takes the folder back from Dir1, so it gets the cleaned absolute path rather
    // than start as given.
    File1->setPath(Dir1->path());
    items.BrowseStage = 1;
    Dir1->setFocus();
}

void NotFound::Drive1Change() {
    Dir1->setPath(Drive1->drive());
}

void NotFound::Dir1Change(const QString& path) {
    File1->setPath(path);
    // If the folder holds no match, the chosen-file box keeps its earlier text.
    if (File1->count() == 0) {
        return;
    }
    File1->setCurrentRow(0);
    ExecutableText->setText(File1->fileName());
    // The list holds only names matching ExeName, so its first row is the candidate. If
    // IsUninstallerName accepts it, the full native path is stored and the page hands back without
    // waiting for Continue.
    if (IsUninstallerName(File1->fileName(), launcher_.items().ExeName)) {
        launcher_.items().ChosenExePath =
            JoinPath(QDir::toNativeSeparators(File1->path()), File1->fileName());
        handBack(true);
    }
}

void NotFound::File1DblClick() {
    // A double-click only shows the name; it neither chooses the file nor hands back.
    ExecutableText->setText(File1->fileName());
}

void NotFound::ContinueClick() {
    handBack(false);
}

// Esc and the close box give up like Continue, so the launcher never runs on without a window.
void NotFound::reject() {
    ContinueClick();
}

void NotFound::handBack(bool exeFound) {
    // This keeps the page from handing back twice, as when a folder change finds the file and Esc
    // follows before the page is gone, since unloading only hides it and deletes it later.
    if (handedBack_) {
        return;
    }
    handedBack_ = true;
    // ExeFound is set before the hand-back, which runs Uninstall's second stage.
    launcher_.items().ExeFound = exeFound ? 1 : 0;
    launcher_.handBackFromNotFound();
}
