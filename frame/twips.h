// Twips (1/1440 inch) are the unit every page is designed in. This is the one place where
// twips become pixels: 1440 twips per logical inch, at the widget's logical DPI, so a page
// keeps its proportions at 100 % and 200 % scaling.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace talverwick {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a length or coordinate in twips at `dpi` dots per inch, rounded to the
// nearest pixel (halves away from zero).
int TwipsToPixels(double twips, int dpi);
// Twips for a pixel length or coordinate at `dpi` dots per inch, unrounded.
double PixelsToTwips(int pixels, int dpi);

// The same at the logical DPI of `widget`: X across, Y down.
int TwipsToPixelsX(const QWidget* widget, double twips);
int TwipsToPixelsY(const QWidget* widget, double twips);
double PixelsToTwipsX(const QWidget* widget, int pixels);
double PixelsToTwipsY(const QWidget* widget, int pixels);

// The pixel rectangle of a twips rectangle. Its edges are converted, not its size, so
// rectangles that touch in twips touch in pixels.
QRect TwipsRectToPixels(const QWidget* widget, double left, double top, double width,
                        double height);

// Puts `control` at its design place (left, top, width, height in twips within its parent)
// and records that place on the control. When the parent is a page that is scrolled, the
// control lands where the scrolled page shows that place.
void PlaceInTwips(QWidget* control, int left, int top, int width, int height);

// The design place recorded on `control` (by PlaceInTwips or by the form frame), if any.
std::optional<QRect> DesignPlaceInTwips(const QWidget* control);
// Records `place` (twips) as the design place of `control` without moving it.
void SetDesignPlaceInTwips(QWidget* control, const QRect& place);

// How far a page's controls are scrolled (twips; x across, y down); (0, 0) for a widget that
// is not a scrolled page.
QPoint ScrollOffsetInTwips(const QWidget* page);
// Records the scroll offset of `page`; the form frame calls this after every shift.
void SetScrollOffsetInTwips(QWidget* page, const QPoint& offset);

} // namespace talverwick
