/*
 * Prints the part of the scene that the view shows, scaled from its on-screen inches to the
 * device's dots and shrunk if needed to fit the page.
 */
#include "chart_print_document.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace talverwick {

ChartPrintDocument::ChartPrintDocument(QString title, const QGraphicsView& view)
    : title_(std::move(title)), view_(view) {}

int ChartPrintDocument::Paint(QPainter& painter, QPagedPaintDevice& device) const {
    const QRectF source = view_.mapToScene(view_.viewport()->rect()).boundingRect();
    // The chart's own size: its size on screen in inches, in the device's dots.
    QSizeF size(view_.viewport()->width() * qreal(device.logicalDpiX()) / view_.logicalDpiX(),
                view_.viewport()->height() * qreal(device.logicalDpiY()) / view_.logicalDpiY());
    // Never enlarges, and one factor keeps proportions: a 1000-pixel-wide view at 96 DPI becomes
    // 3125 dots at 300 DPI, so on a 2400-dot-wide page fit is 0.768.
    const qreal fit =
        std::min({qreal(1), device.width() / size.width(), device.height() / size.height()});
    size *= fit;
    painter.setRenderHint(QPainter::Antialiasing);
    view_.scene()->render(&painter, QRectF(QPointF(0, 0), size), source, Qt::IgnoreAspectRatio);
    return 1;
}

} // namespace talverwick
