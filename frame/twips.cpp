/*
 * Converts twips to pixels at a widget's logical DPI and back, and keeps a control's design place
 * and a page's scroll offset as dynamic properties on the widgets themselves. PlaceInTwips ties
 * these together: it records the unscrolled design place, takes the control's pixel size from that
 * place, and shifts only its position by the parent's recorded offset.
 */
#include "twips.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace talverwick {

namespace {

// Dynamic properties: the design place of a control and the scroll offset of a page.
constexpr const char* kDesignPlaceProperty = "talverwickDesignTwips";
constexpr const char* kScrollOffsetProperty = "talverwickScrollTwips";

} // namespace

int TwipsToPixels(double twips, int dpi) {
    // Rounds once, after scaling: 100 twips at 96 DPI is 6.67 pixels, which becomes 7.
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double PixelsToTwips(int pixels, int dpi) {
    return static_cast<double>(pixels) * kTwipsPerInch / dpi;
}

int TwipsToPixelsX(const QWidget* widget, double twips) {
    return TwipsToPixels(twips, widget->logicalDpiX());
}

int TwipsToPixelsY(const QWidget* widget, double twips) {
    return TwipsToPixels(twips, widget->logicalDpiY());
}

double PixelsToTwipsX(const QWidget* widget, int pixels) {
    return PixelsToTwips(pixels, widget->logicalDpiX());
}

double PixelsToTwipsY(const QWidget* widget, int pixels) {
    return PixelsToTwips(pixels, widget->logicalDpiY());
}

QRect TwipsRectToPixels(const QWidget* widget, double left, double top, double width,
                        double height) {
    const QPoint topLeft(TwipsToPixelsX(widget, left), TwipsToPixelsY(widget, top));
    // Each edge is rounded on its own and the size is their difference: at 96 DPI, 0 to 100 twips
    // gives pixels 0 to 7 and 100 to 200 twips gives 7 to 13, so the two touch at 7 though their
    // widths differ.
    const QPoint end(TwipsToPixelsX(widget, left + width), TwipsToPixelsY(widget, top + height));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

void PlaceInTwips(QWidget* control, int left, int top, int width, int height) {
    SetDesignPlaceInTwips(control, QRect(left, top, width, height));
    const QRect atDesign = TwipsRectToPixels(control, left, top, width, height);
    const QPoint offset = ScrollOffsetInTwips(control->parentWidget());
    // Only the position moves by the offset; the size stays the one taken from the design
    // rectangle.
    const QPoint scrolled(TwipsToPixelsX(control, left - offset.x()),
                          TwipsToPixelsY(control, top - offset.y()));
    control->setGeometry(QRect(scrolled, atDesign.size()));
}

std::optional<QRect> DesignPlaceInTwips(const QWidget* control) {
    const QVariant place = control->property(kDesignPlaceProperty);
    if (!place.isValid()) {
        return std::nullopt;
    }
    return place.toRect();
}

void SetDesignPlaceInTwips(QWidget* control, const QRect& place) {
    control->setProperty(kDesignPlaceProperty, place);
}

QPoint ScrollOffsetInTwips(const QWidget* page) {
    if (page == nullptr) {
        return {};
    }
    return page->property(kScrollOffsetProperty).toPoint();
}

void SetScrollOffsetInTwips(QWidget* page, const QPoint& offset) {
    page->setProperty(kScrollOffsetProperty, offset);
}

} // namespace talverwick
