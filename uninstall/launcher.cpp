#include "launcher.h"

#include "not_found.h"
#include "start.h"
#include "uninstall.h"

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

Start* Launcher::start() const {
    return start_;
}

Uninstall* Launcher::uninstall() const {
    return uninstall_;
}

NotFound* Launcher::notFound() const {
    return notFound_;
}

void Launcher::run() {
    start_ = new Start(*this);
    start_->show();
}

void Launcher::loadUninstall() {
    uninstall_ = new Uninstall(*this);
    uninstall_->loadStep();
}

void Launcher::loadNotFound() {
    notFound_ = new NotFound(*this);
    notFound_->show();
}

void Launcher::handBackFromNotFound() {
    if (!uninstall_) {
        endProgram(); // never left running without a window
        return;
    }
    uninstall_->show();
    Unload(notFound_);
    uninstall_->secondStage();
}

void Launcher::unloadStart() {
    Unload(start_);
}

void Launcher::unloadUninstall() {
    Unload(uninstall_);
}

void Launcher::endProgram() {
    Unload(notFound_);
    Unload(uninstall_);
    Unload(start_);
    if (!ended_) {
        ended_ = true;
        emit ended();
    }
}
