// The scrollable form frame every page of the trainer joins. A page lays its controls out
// at fixed design places in twips; when its window is smaller than its design size the
// frame shows a horizontal bar, a vertical bar or both (with a corner box where they meet),
// and scrolling moves the page's top-level controls instead of the page.
#pragma once

#include "frame_design.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QEvent;
class QScrollBar;
class QWheelEvent;
class QWidget;

namespace talverwick {

class FormFrame : public QObject {
    Q_OBJECT
public:
    // Joins `page`: creates its frame controls `HorFormScroll`, `VerFormScroll` and `Corner`
    // as hidden children at their design places, lays the bars out again whenever the page
    // is resized, scrolls a control into view when focus moves to it within the page, and
    // scrolls by text lines when the mouse wheel turns over the page or its bars.
    // The frame belongs to the page (its QObject parent) unless the page holds it as a member.
    FormFrame(QWidget* page, const FrameDesign& design);

    // The load rule: hides both bars and the corner, then lays them out for the page's
    // current size. Pages call it at the end of their load; the setup page again at every
    // activation. The scroll position survives while the window stays smaller than its
    // design size.
    void ApplyLoadRule();

    // Shows, sizes and places the bars and the corner for the page's current size and sets
    // the bars' maxima. A bar that hides goes back to 0, so controls return to their design
    // places in that direction.
    void LayoutScrollBars();

    // Scrolls the page so that `widget` (a control of the page, or a control inside one)
    // lies within the area the bars leave free, as far as the bars allow.
    void EnsureVisible(const QWidget* widget);

    // Scroll values last applied to the controls, in twips.
    int LastVerValue() const { return lastVerValue_; }
    int LastHorValue() const { return lastHorValue_; }

    QScrollBar* HorFormScroll() const { return hor_; }
    QScrollBar* VerFormScroll() const { return ver_; }
    QWidget* Corner() const { return corner_; }
    // The page's design inner (client) size in pixels: the size that shows no bar.
    QSize DesignClientSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* CreateBar(Qt::Orientation orientation, const char* name, const TwipsRect& place);
    QWidget* CreateCorner();
    QRect ToPixels(const TwipsRect& place) const;

    bool FitsWidth() const;
    bool FitsHeight() const;
    bool TooSmallForBars() const;
    void LayoutHorizontalBar(double length, double innerWidth, double innerHeight);
    void LayoutVerticalBar(double length, double innerWidth, double innerHeight);
    void LayoutCorner(double innerWidth, double innerHeight);
    void HideBar(QScrollBar* bar);
    void RaiseFrameControls();

    void ShiftControlsVertically();
    void ShiftControlsHorizontally();
    void ShiftControls();
    bool IsFrameControl(const QWidget* widget) const;
    QPoint ScrolledPosition(const QPoint& designTopLeft, const QPoint& offset) const;
    QPoint DesignTopLeft(QWidget* control, const QPoint& offset) const;

    bool ScrollByWheel(const QWheelEvent* wheel, bool overHorizontalBar);
    void OnFocusChanged(QWidget* old, QWidget* now);
    QRect FreeArea() const;

    QWidget* page_;
    FrameDesign design_;
    QScrollBar* hor_;
    QScrollBar* ver_;
    QWidget* corner_;
    int lastVerValue_ = 0; // 16-bit in range: maxima never exceed 32767
    int lastHorValue_ = 0;
};

} // namespace talverwick
