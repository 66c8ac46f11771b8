/*
 * Lays out a TextPrintDocument on a paged device and gives its plain text. Paint measures each
 * line in its own font and expands its tabs. It cuts the result into pieces as wide as the page
 * holds in 'M' widths, and starts a new page whenever the next piece would pass the foot.
 */
#include "text_print_document.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace talverwick {
namespace {

constexpr int kTabWidth = 8;

// Pieces of at most `width` characters (one empty piece for an empty line).
QStringList Pieces(const QString& text, qsizetype width) {
    // An empty line still gives one empty piece, so it takes a line's height when painted; a width
    // of zero or less returns the text uncut.
    if (text.isEmpty() || width <= 0) {
        return {text};
    }
    QStringList pieces;
    for (qsizetype start = 0; start < text.size(); start += width) {
        pieces << text.mid(start, width);
    }
    return pieces;
}

} // namespace

TextPrintDocument::TextPrintDocument(QString title, std::vector<Line> lines)
    : title_(std::move(title)), lines_(std::move(lines)) {}

QString TextPrintDocument::Text() const {
    QStringList texts;
    for (const Line& line : lines_) {
        texts << line.text;
    }
    return texts.join(QStringLiteral("\r\n"));
}

QString TextPrintDocument::ExpandTabs(const QString& text) {
    QString expanded;
    expanded.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // The blanks are counted from the expanded text so far: a tab after "abc" (3
            // characters) adds 5 blanks to reach column 8, and a tab at column 8 adds a full 8.
            expanded += QString(kTabWidth - expanded.size() % kTabWidth, QLatin1Char(' '));
        } else {
            expanded += c;
        }
    }
    return expanded;
}

int TextPrintDocument::Paint(QPainter& painter, QPagedPaintDevice& device) const {
    int pages = 1;
    qreal y = 0;
    for (const Line& line : lines_) {
        const QFontMetricsF metrics(line.font, &device);
        const qreal charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
        // Example: a page 600 units wide with an 'M' 7.5 wide gives pieces of 80 characters; a
        // font wider than the page gives 0, which is raised to 1 below.
        const auto perLine = static_cast<qsizetype>(std::floor(device.width() / charWidth));
        painter.setFont(line.font);
        for (const QString& piece :
             Pieces(ExpandTabs(line.text), std::max<qsizetype>(perLine, 1))) {
            // The y > 0 test means the first piece on a page is always drawn, so a piece taller
            // than the page does not open empty pages.
            if (y > 0 && y + metrics.height() > device.height()) {
                device.newPage();
                ++pages;
                y = 0;
            }
            // drawText places text on its baseline, so the ascent is added to the top of the line.
            painter.drawText(QPointF(0, y + metrics.ascent()), piece);
            y += metrics.lineSpacing();
        }
    }
    return pages;
}

} // namespace talverwick
