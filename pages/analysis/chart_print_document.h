// A chart as a printed page: drawn at its size on screen at the top left of the printable
// area, or made smaller to fit the page, on one page.
#pragma once

#include "print_seams.h"

class QGraphicsView;

namespace talverwick {

class ChartPrintDocument final : public PrintDocument {
public:
    ChartPrintDocument(QString title, const QGraphicsView& view);

    QString Title() const override { return title_; }
    QString Text() const override { return QString(); }
    int Paint(QPainter& painter, QPagedPaintDevice& device) const override;

private:
    QString title_;
    const QGraphicsView& view_;
};

} // namespace talverwick
