/*
 * The launcher's first dialog. Yes hands control to the Uninstall form; Cancel, Esc and the close
 * box end the program. Constructing it resets BrowseStage to 0, which marks a normal start.
 */
#include "start.h"

#include "launcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talverwick::uninstall {

Start::Start(Launcher& launcher) : launcher_(launcher) {
    CreateControls();
    LayoutControls();
    ConnectEvents();
    launcher_.Items().BrowseStage = 0;
}

void Start::CreateControls() {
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
    // Cancel never becomes the default button when it takes focus, so Yes stays the default.
    Cancel->setAutoDefault(false);
}

void Start::LayoutControls() {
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
    // Fixed at the height the finished layout asks for; only the width can grow.
    setFixedHeight(sizeHint().height());
}

void Start::ConnectEvents() {
    connect(Yes, &QPushButton::clicked, this, &Start::ConfirmUninstall);
    connect(Cancel, &QPushButton::clicked, this, &Start::CancelUninstall);
}

void Start::reject() {
    // Routed to Cancel so Esc and the close box end the program instead of only hiding the dialog.
    CancelUninstall();
}

void Start::ConfirmUninstall() {
    // Hidden rather than closed: the Uninstall form is loaded while this dialog still exists, and
    // it is unloaded only afterwards.
    hide(); // out of the way while Uninstall works
    launcher_.LoadUninstall();
    launcher_.UnloadStart();
}

void Start::CancelUninstall() {
    launcher_.EndProgram();
}

} // namespace talverwick::uninstall
