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

namespace talverwick::uninstall {

NotFound::NotFound(Launcher& launcher) : launcher_(launcher) {
    CreateControls();
    CreateBrowsers();
    LayoutControls();
    Load();
    ConnectEvents();
}

void NotFound::CreateControls() {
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
    skippedText_ = new QLabel(this);
    skippedText_->setObjectName(QStringLiteral("SkippedText"));
    skippedText_->setWordWrap(true);
    skippedText_->setTextFormat(Qt::PlainText);
    skippedText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    skippedText_->hide();
    ExecutableText = new QLineEdit(QStringLiteral("File not found."), this);
    ExecutableText->setObjectName(QStringLiteral("ExecutableText"));
    ExecutableText->setAccessibleName(QStringLiteral("File chosen"));
    ExecutableText->setReadOnly(true);
    Continue = new QPushButton(QStringLiteral("&Continue"), this);
    Continue->setObjectName(QStringLiteral("Continue"));
    Continue->setAutoDefault(false); // Enter opens folders in the lists, never gives up
}

void NotFound::CreateBrowsers() {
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

void NotFound::LayoutControls() {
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
    page->addWidget(skippedText_);
    page->addLayout(browsers, 1);
    page->addLayout(bottom);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, ExecutableText);
    setTabOrder(ExecutableText, Continue);
    resize(580, 420);
}

void NotFound::ConnectEvents() {
    connect(Drive1, &DriveList::activated, this, &NotFound::OpenChosenDrive);
    connect(Dir1, &DirList::PathChanged, this, &NotFound::CheckFolderForUninstaller);
    connect(File1, &FileList::itemActivated, this, &NotFound::ShowChosenFileName);
    connect(Continue, &QPushButton::clicked, this, &NotFound::GiveUp);
}

// Browsing starts in the launcher's own folder.
void NotFound::Load() {
    Public& items = launcher_.Items();
    if (Uninstall* uninstallForm = launcher_.UninstallForm()) {
        uninstallForm->hide();
    }
    const Platform& platform = launcher_.PlatformLayer();
    const QString startFolder = QDir::fromNativeSeparators(platform.ApplicationFolder());
    Drive1->SetDrives(DriveRoots(platform.MountPoints(), startFolder));
    Drive1->SelectDriveOf(startFolder);
    if (!items.SkippedCandidates.isEmpty()) {
        skippedText_->setText(QStringLiteral("Not started, since other users could have put them "
                                             "there or changed them:\n") +
                              items.SkippedCandidates.join(QLatin1Char('\n')));
        skippedText_->show();
    }
    Dir1->SetPath(startFolder);
    File1->SetPattern(items.ExeName);
    File1->SetPath(Dir1->Path());
    items.BrowseStage = 1;
    Dir1->setFocus();
}

void NotFound::OpenChosenDrive() {
    Dir1->SetPath(Drive1->Drive());
}

void NotFound::CheckFolderForUninstaller(const QString& path) {
    File1->SetPath(path);
    if (File1->count() == 0) {
        return;
    }
    File1->setCurrentRow(0);
    ExecutableText->setText(File1->FileName());
    if (IsUninstallerName(File1->FileName(), launcher_.Items().ExeName)) {
        launcher_.Items().ChosenExePath =
            JoinPath(QDir::toNativeSeparators(File1->Path()), File1->FileName());
        HandBack(true);
    }
}

void NotFound::ShowChosenFileName() {
    ExecutableText->setText(File1->FileName());
}

void NotFound::GiveUp() {
    HandBack(false);
}

// Esc and the close box give up like Continue, so the launcher never runs on without a window.
void NotFound::reject() {
    GiveUp();
}

void NotFound::HandBack(bool exeFound) {
    if (handedBack_) {
        return;
    }
    handedBack_ = true;
    launcher_.Items().ExeFound = exeFound ? 1 : 0;
    launcher_.HandBackFromNotFound();
}

} // namespace talverwick::uninstall
