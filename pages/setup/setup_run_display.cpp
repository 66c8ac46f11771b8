/*
 * Shows a training run on the setup page's controls. While running_ is set, status lines and
 * progress values are only noted in pendingLines_ and pendingProgress_. Flush writes them out when
 * StopRequested finds the interval elapsed, before a message, at the end of a run, or at once
 * outside a run. RunStarted and RunEnded bracket a run: they set running_, start or invalidate the
 * interval timer, show or hide Stop Training and notify the app. A Stop click only sets
 * stopAsked_, which the driver reads through StopRequested.
 */
#include "setup_run_display.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "message_boxes.h"
#include "number_forms.h"
#include "status_boxes.h"
#include "trainer_app.h"

namespace talverwick {

namespace {

// Any icon other than Exclamation shows no icon.
MessageIcon PageIconOf(RunMessageIcon icon) {
    return icon == RunMessageIcon::Exclamation ? MessageIcon::Exclamation : MessageIcon::None;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A later printout that keeps a background keeps the one an earlier, unshown printout set.
StatusBackground Merged(StatusBackground later, StatusBackground earlier) {
    // For example, an earlier Red followed by a later Keep stays Red, while a later Green replaces
    // it.
    return later == StatusBackground::Keep ? earlier : later;
}

} // namespace

SetupRunDisplay::SetupRunDisplay(TrainerPage& page, const RunControls& controls)
    : page_(page), controls_(controls) {
    // The page is the connection's context, so the connection ends when the page is destroyed.
    QObject::connect(controls_.StopTraining, &QPushButton::clicked, &page_,
                     [this] { stopAsked_ = true; });
}

void SetupRunDisplay::ClearStatus() {
    pendingLines_.reset();
    controls_.Status->Clear();
}

void SetupRunDisplay::SetStatusVisible(bool visible) {
    controls_.Status->SetVisible(visible);
}

void SetupRunDisplay::ShowStatus(const StatusLines& lines) {
    // If an earlier printout has not been flushed, the newer numbers replace it, but a Keep
    // background inherits the pending colour so a colour change within one interval is not lost.
    if (pendingLines_) {
        StatusLines merged = lines;
        merged.ChangeBackground = Merged(lines.ChangeBackground, pendingLines_->ChangeBackground);
        merged.HitsBackground = Merged(lines.HitsBackground, pendingLines_->HitsBackground);
        pendingLines_ = merged;
    } else {
        pendingLines_ = lines;
    }
    // A Final display is flushed even in the middle of a run.
    if (!running_ || lines.Moment == StatusMoment::Final) {
        Flush();
    }
    if (lines.Moment == StatusMoment::Printout) {
        page_.App().NotePrintout();
    } else {
        page_.App().NoteNetworkChange();
    }
}

void SetupRunDisplay::StartProgress(std::int32_t maximum) {
    // Drops a value noted for the earlier range so it is not written onto the new one.
    pendingProgress_ = -1;
    controls_.Progress->setRange(0, maximum);
    controls_.Progress->setValue(0);
    controls_.Progress->show();
}

void SetupRunDisplay::SetProgress(std::int32_t value) {
    pendingProgress_ = value;
    if (!running_) {
        Flush();
    }
}

void SetupRunDisplay::HideProgress() {
    pendingProgress_ = -1;
    controls_.Progress->hide();
}

void SetupRunDisplay::SetRunButtonsVisible(bool visible) {
    controls_.TestRecall->setVisible(visible);
    controls_.Continue->setVisible(visible);
}

void SetupRunDisplay::ShowMessage(RunMessageIcon icon, std::string_view title,
                                  std::string_view text) {
    // Flushes first so the controls show the latest numbers behind the message.
    Flush();
    MessageRequest request;
    request.icon = PageIconOf(icon);
    request.title = FromUtf8(title);
    request.text = FromUtf8(text);
    page_.App().Message(&page_, request);
}

void SetupRunDisplay::RefuseBoxText(const BoxTextRefusal& refusal) {
    // Boxes that take whole numbers show their example text as it stands; the others show the
    // number with two decimals.
    const QString example = BoxTakesWholeNumbers(refusal.Box)
                                ? QString::fromStdString(BoxExampleText(refusal.Box))
                                : TwoDecimalsText(BoxExample(refusal.Box));
    ShowMessage(RunMessageIcon::Exclamation, BoxTitle(refusal.Box),
                BoxTextRefusalText(refusal, example.toStdString()));
    // Boxes is indexed in SetupBox order, and a null entry is skipped.
    if (QLineEdit* box = controls_.Boxes[static_cast<std::size_t>(refusal.Box)]) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

bool SetupRunDisplay::StopRequested() {
    // The timer is invalid outside a run, so there nothing is flushed and no events are processed.
    // During a run, processEvents is what delivers a Stop click to the lambda that sets
    // stopAsked_.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() >= kEventIntervalMs) {
        Flush();
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
    return stopAsked_;
}

void SetupRunDisplay::RunStarted() {
    running_ = true;
    stopAsked_ = false;
    // The QPointer becomes null if the widget is destroyed during the run.
    focusBeforeRun_ = QApplication::focusWidget();
    controls_.StopTraining->show();
    page_.App().BeginRun(controls_.StopTraining);
    sinceEvents_.start();
    page_.App().NoteNetworkChange();
}

void SetupRunDisplay::RunEnded() {
    Flush();
    running_ = false;
    sinceEvents_.invalidate();
    page_.App().EndRun();
    controls_.StopTraining->hide();
    page_.App().NoteNetworkChange();
    // Focus returns only to a widget that still exists and is visible.
    if (focusBeforeRun_ && focusBeforeRun_->isVisible()) {
        focusBeforeRun_->setFocus();
    }
}

void SetupRunDisplay::Flush() {
    if (pendingLines_) {
        controls_.Status->Show(*pendingLines_);
        pendingLines_.reset();
    }
    // A value of -1 means no progress value is pending.
    if (pendingProgress_ >= 0) {
        controls_.Progress->setValue(pendingProgress_);
        pendingProgress_ = -1;
    }
}

} // namespace talverwick
