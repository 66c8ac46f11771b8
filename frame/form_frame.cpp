#include "form_frame.h"

#include "twips.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace talverwick {

namespace {

// A bar's maximum: the twips value converted to a 16-bit integer, halves to the even
// neighbour, never below 0.
int RoundedMaximum(double twips) {
    return static_cast<int>(std::clamp(std::nearbyint(twips), 0.0, 32767.0));
}

// How far (pixels, signed) a span [low, high) must scroll to lie within [freeLow, freeHigh);
// its start wins when it cannot lie there whole.
int ScrollNeeded(int low, int high, int freeLow, int freeHigh) {
    if (low < freeLow) {
        return low - freeLow;
    }
    if (high > freeHigh) {
        return std::min(high - freeHigh, low - freeLow);
    }
    return 0;
}

// The whole number of twips that covers a signed pixel distance at `dpi`.
int TwipsCovering(int pixels, int dpi) {
    const int twips = static_cast<int>(std::ceil(PixelsToTwips(std::abs(pixels), dpi)));
    return pixels < 0 ? -twips : twips;
}

// One wheel notch scrolls this many twips per wheel line (a line of text, 1/6 inch).
constexpr int kTwipsPerWheelLine = 240;
// Wheel angle of one notch, in eighths of a degree.
constexpr int kWheelNotch = 120;

} // namespace

FormFrame::FormFrame(QWidget* page, const FrameDesign& design)
    : QObject(page), page_(page), design_(design),
      hor_(CreateBar(Qt::Horizontal, "HorFormScroll", design.HorFormScroll)),
      ver_(CreateBar(Qt::Vertical, "VerFormScroll", design.VerFormScroll)),
      corner_(CreateCorner()) {
    SetScrollOffsetInTwips(page_, QPoint(0, 0));
    connect(hor_, &QScrollBar::valueChanged, this, &FormFrame::ShiftControlsHorizontally);
    connect(ver_, &QScrollBar::valueChanged, this, &FormFrame::ShiftControlsVertically);
    connect(qApp, &QApplication::focusChanged, this, &FormFrame::OnFocusChanged);
    page_->installEventFilter(this);
    hor_->installEventFilter(this);
    ver_->installEventFilter(this);
    RaiseFrameControls();
}

QScrollBar* FormFrame::CreateBar(Qt::Orientation orientation, const char* name,
                                 const TwipsRect& place) {
    auto* bar = new QScrollBar(orientation, page_);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAccessibleName(orientation == Qt::Horizontal ? tr("Scroll page left or right")
                                                         : tr("Scroll page up or down"));
    bar->setToolTip(tr("Scrolls the page"));
    bar->setWhatsThis(tr("Scrolls the page. It shows when the window is smaller than the page."));
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // The bars stay out of the pages' tab order; focus moving to a hidden control scrolls
    // it into view instead (see OnFocusChanged).
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setGeometry(ToPixels(place));
    bar->hide();
    return bar;
}

QWidget* FormFrame::CreateCorner() {
    auto* corner = new QWidget(page_);
    corner->setObjectName(QStringLiteral("Corner"));
    corner->setAccessibleName(tr("Scroll bar corner"));
    corner->setAutoFillBackground(true);
    corner->setBackgroundRole(QPalette::Button);
    corner->setGeometry(ToPixels(design_.Corner));
    corner->hide();
    return corner;
}

QRect FormFrame::ToPixels(const TwipsRect& place) const {
    return TwipsRectToPixels(page_, place.Left, place.Top, place.Width, place.Height);
}

QSize FormFrame::DesignClientSize() const {
    return QSize(TwipsToPixelsX(page_, design_.ClientWidth()),
                 TwipsToPixelsY(page_, design_.ClientHeight()));
}

void FormFrame::ApplyLoadRule() {
    hor_->hide();
    ver_->hide();
    corner_->hide();
    LayoutScrollBars();
}

// The window is compared with its design size in pixels, so a page at its design inner
// size counts as fitting at any DPI.
bool FormFrame::FitsWidth() const {
    return page_->width() >= DesignClientSize().width();
}

bool FormFrame::FitsHeight() const {
    return page_->height() >= DesignClientSize().height();
}

// An inner area no larger than a bar's thickness leaves no room for a bar.
bool FormFrame::TooSmallForBars() const {
    return page_->width() <= TwipsToPixelsX(page_, design_.VerFormScroll.Width) ||
           page_->height() <= TwipsToPixelsY(page_, design_.HorFormScroll.Height);
}

void FormFrame::LayoutScrollBars() {
    const bool narrow = !FitsWidth();
    const bool low = !FitsHeight();
    if ((!narrow && !low) || TooSmallForBars()) {
        HideBar(hor_);
        HideBar(ver_);
        corner_->hide();
        return;
    }
    const double innerWidth = PixelsToTwipsX(page_, page_->width());
    const double innerHeight = PixelsToTwipsY(page_, page_->height());
    if (narrow) {
        const double length = low ? innerWidth - design_.VerFormScroll.Width : innerWidth;
        LayoutHorizontalBar(length, innerWidth, innerHeight);
    } else {
        HideBar(hor_);
    }
    if (low) {
        const double length = narrow ? innerHeight - design_.HorFormScroll.Height : innerHeight;
        LayoutVerticalBar(length, innerWidth, innerHeight);
    } else {
        HideBar(ver_);
    }
    if (narrow && low) {
        LayoutCorner(innerWidth, innerHeight);
    } else {
        corner_->hide();
    }
    RaiseFrameControls();
}

// Along the bottom edge from its design Left; the maximum compares the outer design width
// with the inner width, so the page scrolls a little past its last control.
void FormFrame::LayoutHorizontalBar(double length, double innerWidth, double innerHeight) {
    const TwipsRect& design = design_.HorFormScroll;
    hor_->setGeometry(
        TwipsRectToPixels(page_, design.Left, innerHeight - design.Height, length, design.Height));
    hor_->setMaximum(RoundedMaximum(design_.DesignWidth - innerWidth));
    hor_->show();
}

// Along the right edge from its design Top.
void FormFrame::LayoutVerticalBar(double length, double innerWidth, double innerHeight) {
    const TwipsRect& design = design_.VerFormScroll;
    ver_->setGeometry(
        TwipsRectToPixels(page_, innerWidth - design.Width, design.Top, design.Width, length));
    ver_->setMaximum(RoundedMaximum(design_.DesignHeight - innerHeight));
    ver_->show();
}

void FormFrame::LayoutCorner(double innerWidth, double innerHeight) {
    const TwipsRect& design = design_.Corner;
    corner_->setGeometry(TwipsRectToPixels(page_, innerWidth - design.Width,
                                           innerHeight - design.Height, design.Width,
                                           design.Height));
    corner_->show();
}

// A hidden bar always stands at 0: a window that grew back needs no bar to reach its
// top-left controls. Setting the value shifts the controls back.
void FormFrame::HideBar(QScrollBar* bar) {
    bar->hide();
    bar->setValue(0);
}

void FormFrame::RaiseFrameControls() {
    hor_->raise();
    ver_->raise();
    corner_->raise();
}

void FormFrame::ShiftControlsVertically() {
    ShiftControls();
}

void FormFrame::ShiftControlsHorizontally() {
    ShiftControls();
}

// Every top-level control stands at its design place minus the current scroll values;
// controls inside a container move with it.
void FormFrame::ShiftControls() {
    const QPoint last(lastHorValue_, lastVerValue_);
    const QPoint now(hor_->value(), ver_->value());
    for (QObject* child : page_->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || control->isWindow() || IsFrameControl(control)) {
            continue;
        }
        control->move(ScrolledPosition(DesignTopLeft(control, last), now));
    }
    lastHorValue_ = now.x();
    lastVerValue_ = now.y();
    SetScrollOffsetInTwips(page_, now);
}

bool FormFrame::IsFrameControl(const QWidget* widget) const {
    return widget == hor_ || widget == ver_ || widget == corner_;
}

QPoint FormFrame::ScrolledPosition(const QPoint& designTopLeft, const QPoint& offset) const {
    return QPoint(TwipsToPixelsX(page_, designTopLeft.x() - offset.x()),
                  TwipsToPixelsY(page_, designTopLeft.y() - offset.y()));
}

// The design place of `control` in twips. A control the frame has not seen yet, or one the
// page moved by other means than PlaceInTwips, is taken to stand where its design place
// shows at `offset` (the scroll values of the last shift), and that place is recorded.
QPoint FormFrame::DesignTopLeft(QWidget* control, const QPoint& offset) const {
    const std::optional<QRect> recorded = DesignPlaceInTwips(control);
    if (recorded && ScrolledPosition(recorded->topLeft(), offset) == control->pos()) {
        return recorded->topLeft();
    }
    const QPoint topLeft(
        static_cast<int>(std::lround(PixelsToTwipsX(page_, control->x()))) + offset.x(),
        static_cast<int>(std::lround(PixelsToTwipsY(page_, control->y()))) + offset.y());
    const QSize size(static_cast<int>(std::lround(PixelsToTwipsX(page_, control->width()))),
                     static_cast<int>(std::lround(PixelsToTwipsY(page_, control->height()))));
    SetDesignPlaceInTwips(control, QRect(topLeft, size));
    return topLeft;
}

void FormFrame::EnsureVisible(const QWidget* widget) {
    if (widget == nullptr || !page_->isAncestorOf(widget) || IsFrameControl(widget)) {
        return;
    }
    const QRect place(widget->mapTo(page_, QPoint(0, 0)), widget->size());
    const QRect free = FreeArea();
    if (!hor_->isHidden()) {
        const int pixels = ScrollNeeded(place.left(), place.left() + place.width(), free.left(),
                                        free.left() + free.width());
        hor_->setValue(hor_->value() + TwipsCovering(pixels, page_->logicalDpiX()));
    }
    if (!ver_->isHidden()) {
        const int pixels = ScrollNeeded(place.top(), place.top() + place.height(), free.top(),
                                        free.top() + free.height());
        ver_->setValue(ver_->value() + TwipsCovering(pixels, page_->logicalDpiY()));
    }
}

// The part of the page the bars leave free.
QRect FormFrame::FreeArea() const {
    const int width = ver_->isHidden() ? page_->width() : ver_->x();
    const int height = hor_->isHidden() ? page_->height() : hor_->y();
    return QRect(0, 0, width, height);
}

// Only focus moving within the page scrolls: returning to the page from elsewhere keeps
// the position the user scrolled to.
void FormFrame::OnFocusChanged(QWidget* old, QWidget* now) {
    if (old != nullptr && now != nullptr && page_->isAncestorOf(old) && page_->isAncestorOf(now)) {
        EnsureVisible(now);
    }
}

// A wheel turned over the page, over a control that does not scroll itself, or over a bar
// scrolls the page by text lines (the bars' own steps of one twip would hardly move it).
// Over the horizontal bar, or with only that bar shown, the wheel scrolls across.
bool FormFrame::ScrollByWheel(const QWheelEvent* wheel, bool overHorizontalBar) {
    const QPoint turn = wheel->angleDelta();
    const bool across = overHorizontalBar || turn.y() == 0 || ver_->isHidden();
    QScrollBar* bar = across ? hor_ : ver_;
    const int angle = across ? (turn.x() != 0 ? turn.x() : turn.y()) : turn.y();
    if (bar->isHidden() || angle == 0) {
        return false;
    }
    const int twips = angle * QApplication::wheelScrollLines() * kTwipsPerWheelLine / kWheelNotch;
    bar->setValue(bar->value() - twips);
    return true;
}

bool FormFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == page_ || watched == hor_ || watched == ver_)) {
        return ScrollByWheel(static_cast<QWheelEvent*>(event), watched == hor_);
    }
    if (watched == page_) {
        if (event->type() == QEvent::Resize) {
            LayoutScrollBars();
        } else if (event->type() == QEvent::ChildPolished) {
            // A control created after joining would otherwise cover the bars.
            RaiseFrameControls();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace talverwick
