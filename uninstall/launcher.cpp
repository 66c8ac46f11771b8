#include "launcher.h"

#include "not_found.h"
#include "start.h"
#include "uninstall.h"

namespace talverwick::uninstall {

namespace {

// Hides the form at once and destroys it once control is back in the event loop, so that a
// form may unload itself from inside its own handler.
template <class Form> void Unload(QPointer<Form>& form) {
    if (form) {
        form->hide();
        form->deleteLater();
    }
    form = nullptr;
}

} // namespace

Launcher::Launcher(Platform& platform, MessageBoxes& messages)
    : platform_(platform), messages_(messages) {}

Launcher::~Launcher() {
    delete notFound_.data();
    delete uninstall_.data();
    delete start_.data();
}

Start* Launcher::StartForm() const {
    return start_;
}

Uninstall* Launcher::UninstallForm() const {
    return uninstall_;
}

NotFound* Launcher::NotFoundForm() const {
    return notFound_;
}

void Launcher::Run() {
    start_ = new Start(*this);
    start_->show();
}

void Launcher::LoadUninstall() {
    uninstall_ = new Uninstall(*this);
    uninstall_->SearchAndStart();
}

void Launcher::LoadNotFound() {
    notFound_ = new NotFound(*this);
    notFound_->show();
}

void Launcher::HandBackFromNotFound() {
    if (!uninstall_) {
        EndProgram(); // never left running without a window
        return;
    }
    uninstall_->show();
    Unload(notFound_);
    uninstall_->FinishAfterBrowsing();
}

void Launcher::UnloadStart() {
    Unload(start_);
}

void Launcher::UnloadUninstall() {
    Unload(uninstall_);
}

void Launcher::EndProgram() {
    Unload(notFound_);
    Unload(uninstall_);
    Unload(start_);
    if (!ended_) {
        ended_ = true;
        emit Ended();
    }
}

} // namespace talverwick::uninstall
