#include "page_placement.h"

#include <algorithm>

namespace talverwick {

namespace {

// The nearest left or top edge at which a span of `length` lies within [first, first + room).
int Within(int wanted, int length, int first, int room) {
    return std::clamp(wanted, first, first + std::max(0, room - length));
}

} // namespace

QRect PagePlacement(QSize size, QMargins decoration, const QRect& available,
                    const std::optional<QRect>& beneath) {
    const int outerWidth = size.width() + decoration.left() + decoration.right();
    const int outerHeight = size.height() + decoration.top() + decoration.bottom();
    QPoint wanted = available.center() - QPoint(outerWidth / 2, outerHeight / 2);
    if (beneath) {
        const QPoint beneathOuter =
            beneath->topLeft() - QPoint(decoration.left(), decoration.top());
        wanted = beneathOuter + QPoint(kCascadeStep, kCascadeStep);
        // Where the screen's edge would push it back over the page beneath, shift the other way.
        if (wanted.x() + outerWidth > available.right() + 1) {
            wanted.setX(beneathOuter.x() - kCascadeStep);
        }
        if (wanted.y() + outerHeight > available.bottom() + 1) {
            wanted.setY(beneathOuter.y() - kCascadeStep);
        }
    }
    const int left = Within(wanted.x(), outerWidth, available.left(), available.width());
    const int top = Within(wanted.y(), outerHeight, available.top(), available.height());
    return QRect(QPoint(left + decoration.left(), top + decoration.top()), size);
}

} // namespace talverwick
