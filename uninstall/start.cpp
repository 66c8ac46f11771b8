#include "start.h"

#include "launcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Start::Start(Launcher& launcher) : launcher_(launcher) {
    createControls();
    layoutControls();
    connectEvents();
    launcher_.items().BrowseStage = 0;
}

void Start::createControls() {
    setObjectName(QStringLiteral("Start"));
    setWindowTitle(QStringLiteral("Uninstall"));
    Label1 = new QLabel(QStringLiteral("Uninstall Talverwick Lite?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Yes = new QPushButton(QStringLiteral("&Yes"), this);
    Yes->setObjectName(QStringLiteral("Yes"));
    Yes->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setAutoDefault(false);
}

void Start::layoutControls() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Yes);
    buttons->addWidget(Cancel);
    buttons->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 20, 24, 16);
    page->setSpacing(18);
    page->addWidget(Label1);
    page->addLayout(buttons);
    setTabOrder(Yes, Cancel);
    Yes->setFocus();
    setMinimumWidth(320);
    setFixedHeight(sizeHint().height());
}

void Start::connectEvents() {
    connect(Yes, &QPushButton::clicked, this, &Start::YesClick);
    connect(Cancel, &QPushButton::clicked, this, &Start::CancelClick);
}

void Start::reject() {
    CancelClick();
}

void Start::YesClick() {
    hide(); // out of the way while Uninstall works
    launcher_.loadUninstall();
    launcher_.unloadStart();
}

void Start::CancelClick() {
    launcher_.endProgram();
}
