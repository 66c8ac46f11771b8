/*
 * Runs the trainer's pages and their shared state. TrainerApp keeps one slot per PageId, creates a
 * page through its registered factory on Open, places it over the active page, and keeps stacking_
 * ordered by activation so that closing the active page reactivates the one beneath. An
 * application-wide event filter notes window activations and, between BeginRun and EndRun,
 * swallows input to every page and to the network view except the stop control. Pages destroy
 * themselves when closed and report back through PageClosed, and the last close either asks about
 * unsaved training or ends the program.
 */
#include "trainer_app.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QWhatsThis>

#include <algorithm>

#include "form_frame.h"
#include "guide_window.h"
#include "network_files.h"
#include "page_placement.h"

namespace talverwick {

TrainerPage::TrainerPage(TrainerApp& app, const FrameDesign& design)
    : QWidget(nullptr), app_(app), frame_(new FormFrame(this, design)) {
    // Closing destroys the page, so the next Open builds a fresh one through its factory.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(frame_->DesignClientSize());
    // F1 opens the guide; Shift+F1 asks what the next control clicked does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { app_.ShowGuide(); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this), &QShortcut::activated, this,
            [] { QWhatsThis::enterWhatsThisMode(); });
}

TrainerPage::~TrainerPage() {
    // PageClosed returns at once for a page it has already removed from stacking_, so this second
    // call after closeEvent does nothing.
    app_.PageClosed(this);
}

void TrainerPage::closeEvent(QCloseEvent* event) {
    // Closing the last page ends the program: unsaved training is asked about first.
    const std::vector<TrainerPage*> open = app_.OpenPages();
    // Only the close of the last open page asks about unsaved training, and never while
    // ExitProgram or the destructor is ending the program.
    if (!app_.exiting_ && open.size() == 1 && open.front() == this &&
        !MayDiscardTrainedNetwork(app_, this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        // Removed from the bookkeeping now, although the page itself is deleted later.
        app_.PageClosed(this);
    }
}

Services Services::Real() {
    Services services;
    services.messages = std::make_unique<QtMessageBoxes>();
    services.inputs = std::make_unique<QtInputBoxes>();
    services.random = std::make_unique<ClockRandomSource>();
    services.printer = std::make_unique<QtPrinter>();
    services.clipboard = std::make_unique<QtClipboard>();
    services.pdfFiles = std::make_unique<QtSaveFileChooser>();
    services.clock = std::make_unique<SystemClock>();
    services.networkFiles = std::make_unique<QtNetworkFileChooser>();
    return services;
}

TrainerApp::TrainerApp(Services services) : services_(std::move(services)) {
    // Filtering at the application sees every object's events, which is what both activation
    // tracking and run blocking rely on.
    qApp->installEventFilter(this);
}

TrainerApp::~TrainerApp() {
    qApp->removeEventFilter(this);
    // Set first so that PageClosed, reached from each deleted page's destructor, neither
    // reactivates another page nor emits LastPageClosed.
    exiting_ = true;
    delete networkView_.data();
    // Closed pages delete themselves later; none may outlive the application object.
    for (const QPointer<TrainerPage>& page : created_) {
        // A page already destroyed reads as null here, and deleting null does nothing.
        delete page.data();
    }
}

MessageAnswer TrainerApp::Message(QWidget* parent, const MessageRequest& request) {
    return services_.messages->Show(parent, request);
}

void TrainerApp::RegisterPage(PageId id, PageFactory factory) {
    factories_[static_cast<std::size_t>(id)] = std::move(factory);
}

void TrainerApp::RegisterNetworkView(NetworkViewFactory factory) {
    networkViewFactory_ = std::move(factory);
}

QWidget* TrainerApp::OpenNetworkView() {
    if (networkView_.isNull()) {
        // No view is built until a factory is registered and the network matches the training set;
        // an existing view is shown regardless.
        if (!networkViewFactory_ || !state_.NetworkMatchesTrainingSet()) {
            return nullptr;
        }
        networkView_ = networkViewFactory_(*this);
    }
    networkView_->show();
    networkView_->raise();
    networkView_->activateWindow();
    return networkView_.data();
}

void TrainerApp::CloseNetworkView() {
    if (!networkView_.isNull()) {
        networkView_->close();
    }
}

TrainerPage* TrainerApp::Find(PageId id) const {
    return pages_[static_cast<std::size_t>(id)];
}

TrainerPage* TrainerApp::Open(PageId id) {
    // A reference, so assigning the new page fills the slot in pages_.
    TrainerPage*& slot = pages_[static_cast<std::size_t>(id)];
    if (slot == nullptr) {
        const PageFactory& factory = factories_[static_cast<std::size_t>(id)];
        if (!factory) {
            return nullptr;
        }
        TrainerPage* page = factory(*this);
        slot = page;
        stacking_.push_back(page);
        // Entries whose pages are already destroyed are dropped before the new page is added.
        std::erase_if(created_, [](const QPointer<TrainerPage>& p) { return p.isNull(); });
        created_.emplace_back(page);
    }
    ShowAndActivate(slot);
    return slot;
}

void TrainerApp::Close(PageId id) {
    ClosePage(Find(id));
}

void TrainerApp::ShowAndActivate(TrainerPage* page) {
    if (!page->isVisible()) {
        // Only a hidden page is placed; an open page keeps wherever it stands.
        Place(page);
    }
    page->show();
    page->raise();
    page->activateWindow();
    NoteActivation(page);
}

// A page about to be shown opens over the page beneath it (the active one), on that page's
// screen, and entirely on it.
void TrainerApp::Place(TrainerPage* page) {
    // The page beneath is the active page other than this one, and only while it is visible.
    TrainerPage* beneath = activePage_ != page ? activePage_ : nullptr;
    if (beneath != nullptr && !beneath->isVisible()) {
        beneath = nullptr;
    }
    QScreen* screen = beneath != nullptr ? beneath->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QMargins decoration(4, 30, 4, 4); // until a window has been framed by the desktop
    // Once the desktop has framed the page beneath, its real margins replace the guess: outer
    // (100,70)-(509,479) around inner (104,100)-(505,475) gives margins 4, 30, 4, 4.
    if (beneath != nullptr && beneath->frameGeometry() != beneath->geometry()) {
        const QRect outer = beneath->frameGeometry();
        const QRect inner = beneath->geometry();
        decoration = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                              outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const std::optional<QRect> below =
        beneath != nullptr ? std::optional<QRect>(beneath->geometry()) : std::nullopt;
    page->move(
        PagePlacement(page->size(), decoration, screen->availableGeometry(), below).topLeft());
}

void TrainerApp::ShowGuide() {
    if (guide_ == nullptr) {
        // Created on first use and reused afterwards.
        guide_ = std::make_unique<GuideWindow>();
    }
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
}

QWidget* TrainerApp::Guide() const {
    return guide_.get();
}

void TrainerApp::CloseAnalysisPages() {
    for (const PageId id : {PageId::TestPerceptron, PageId::ProbeNetwork, PageId::SaveResults,
                            PageId::PlotSSEdata, PageId::Generalize}) {
        // Close on a page that is not open finds nullptr, which ClosePage ignores.
        Close(id);
    }
}

void TrainerApp::ClosePage(TrainerPage* page) {
    if (page != nullptr) {
        page->close();
    }
}

void TrainerApp::PageClosed(TrainerPage* page) {
    const auto it = std::find(stacking_.begin(), stacking_.end(), page);
    if (it == stacking_.end()) {
        return;
    }
    stacking_.erase(it);
    // Emptying the slot makes the next Open create the page anew.
    std::replace(pages_.begin(), pages_.end(), page, static_cast<TrainerPage*>(nullptr));
    if (activePage_ == page) {
        activePage_ = nullptr;
    }
    if (exiting_) {
        // When exiting, the page is still removed, but nothing is reactivated and nothing is
        // emitted.
        return;
    }
    if (stacking_.empty()) {
        CloseNetworkView();
        emit LastPageClosed();
    } else if (activePage_ == nullptr) {
        // The page at the back of stacking_ is the one most recently active before the closed
        // page.
        ShowAndActivate(stacking_.back()); // the page beneath becomes the active one
    }
}

void TrainerApp::ExitProgram() {
    // Set before closing, so no page's closeEvent asks about unsaved training and PageClosed
    // triggers nothing.
    exiting_ = true;
    // OpenPages returns a copy, so pages may leave stacking_ while this loop runs.
    for (TrainerPage* page : OpenPages()) {
        page->close();
    }
    stacking_.clear();
    pages_.fill(nullptr);
    activePage_ = nullptr;
    CloseNetworkView();
    // Emitted here because PageClosed stays silent while exiting.
    emit LastPageClosed();
}

std::vector<TrainerPage*> TrainerApp::OpenPages() const {
    return stacking_;
}

void TrainerApp::NoteActivation(TrainerPage* page) {
    // During a run the stacking order and the active page stay frozen.
    if (RunInProgress() || exiting_ || page == activePage_ || !page->isVisible()) {
        return;
    }
    activePage_ = page;
    // The page must be in stacking_: eventFilter checks this, and ShowAndActivate is reached only
    // for pages already in it.
    stacking_.erase(std::find(stacking_.begin(), stacking_.end(), page));
    stacking_.push_back(page);
    page->OnActivated();
}

void TrainerApp::BeginRun(QWidget* stopControl) {
    stopControl_ = stopControl;
    if (stopControl != nullptr) {
        stopControl->setFocus();
    }
    if (blockedLook_ == nullptr) {
        // One single-shot timer, owned by the application, is restarted by each run.
        blockedLook_ = new QTimer(this);
        blockedLook_->setSingleShot(true);
        blockedLook_->setInterval(kBlockedLookDelayMs);
        connect(blockedLook_, &QTimer::timeout, this, &TrainerApp::ShowControlsBlocked);
    }
    blockedLook_->start();
}

void TrainerApp::EndRun() {
    // Clearing the stop control is what makes RunInProgress false.
    stopControl_.clear();
    if (blockedLook_ != nullptr) {
        blockedLook_->stop();
    }
    for (const QPointer<QWidget>& control : shownBlocked_) {
        if (control) {
            // Only controls this run disabled are enabled again, and any that were destroyed
            // meanwhile are skipped.
            control->setEnabled(true);
        }
    }
    shownBlocked_.clear();
}

// Every control of the open pages that takes input, except the stop control and what holds
// it, is disabled
// until the run ends; EndRun enables exactly those again.
void TrainerApp::ShowControlsBlocked() {
    // Guards against a timeout that arrives after EndRun.
    if (!RunInProgress()) {
        return;
    }
    for (TrainerPage* page : stacking_) {
        for (QWidget* control : page->findChildren<QWidget*>()) {
            const bool takesInput = control->focusPolicy() != Qt::NoFocus ||
                                    qobject_cast<QAbstractButton*>(control) != nullptr ||
                                    qobject_cast<QAbstractSlider*>(control) != nullptr;
            const bool holdsStop = control == stopControl_ || control->isAncestorOf(stopControl_);
            // Controls already disabled before the run are left out, so EndRun does not enable a
            // control that was off.
            if (takesInput && !holdsStop && !control->testAttribute(Qt::WA_Disabled)) {
                control->setEnabled(false);
                shownBlocked_.emplace_back(control);
            }
        }
    }
}

bool TrainerApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Only pages the application tracks count; other windows, such as message boxes, do not
        // change the active page.
        if (auto* page = qobject_cast<TrainerPage*>(watched);
            page != nullptr &&
            std::find(stacking_.begin(), stacking_.end(), page) != stacking_.end()) {
            NoteActivation(page);
        }
    }
    if (RunInProgress() && BlockedDuringRun(watched, event)) {
        // Returning true swallows the event.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TrainerApp::BlockedDuringRun(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        // Only these input and close events are examined; every other event passes.
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool ownWindow =
        widget != nullptr && (qobject_cast<TrainerPage*>(widget->window()) != nullptr ||
                              (networkView_ && widget->window() == networkView_.data()));
    if (!ownWindow) {
        return false; // message boxes shown during a run take input
    }
    QWidget* stop = stopControl_.data();
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (auto* button = qobject_cast<QAbstractButton*>(stop)) {
            button->click();
        }
        return true;
    }
    const bool onStop = stop != nullptr && (widget == stop || stop->isAncestorOf(widget));
    // Input reaches only the stop control and what it contains, and a Close event is swallowed
    // even there, so no page or view closes during a run.
    return !onStop || event->type() == QEvent::Close;
}

} // namespace talverwick
