/*
 * Paints the network's views with QPainter. These are the pattern space of one output unit (a pale
 * response map, the exact decision boundary and one mark per pattern), the weights as a Hinton
 * diagram or as square receptive-field images, and the total SSE over epochs. Widgets and export
 * share these painters: PaintPicture lays the pattern space and the weights side by side at the
 * size PictureSize gives, and SavePicture renders that to PNG or SVG through a QSaveFile.
 * PictureChoices picks the two plotted inputs, the unit and the anchor pattern, and FittedChoices
 * repairs choices that no longer fit the state. Inputs, units and patterns are numbered from 1,
 * and InputY 0 means the vertical axis shows the unit's response.
 */
#include "network_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

#include "decision_geometry.h"

namespace talverwick {

namespace {

// Callers pass 1-based unit numbers, so OutputUnits is indexed with j itself, not j - 1.
std::size_t Index(std::int32_t k) {
    return static_cast<std::size_t>(k);
}

// Pixels around a plot for its axis labels and legend.
constexpr double kLeftMargin = 52.0;
constexpr double kBottomMargin = 34.0;
constexpr double kTopMargin = 36.0;
constexpr double kLegendWidth = 46.0;
// Cells of the colour map along each axis.
constexpr int kMapCells = 48;
// Also sets the sprite side and the size of the miss ring and highlight ring.
constexpr double kPointRadius = 5.0;

// The size is set in pixels rather than points, so text fits the pixel margins above on any paint
// device.
QFont PictureFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Uses the C locale, so the decimal point stays '.' whatever the user's locale, with three
// significant digits: 0.12345 becomes "0.123".
QString AxisNumber(double value) {
    return QLocale::c().toString(value, 'g', 3);
}

// Positive weights and the SSE curve use this colour, and negative weights use kNegative.
const QColor kPositive(0, 114, 178);
const QColor kNegative(213, 94, 0);

// Maps the plane rectangle onto the plot area, y upwards.
struct PlaneToPixels {
    PlaneRect plane;
    QRectF area;
    // Each coordinate maps linearly, and y is subtracted from the bottom so larger values go up.
    // With plane Left -1, Right 1 and an area 100 pixels wide starting at 0, x = 0 lands at pixel
    // 50.
    QPointF operator()(double x, double y) const {
        return {area.left() + (x - plane.Left) / (plane.Right - plane.Left) * area.width(),
                area.bottom() - (y - plane.Bottom) / (plane.Top - plane.Bottom) * area.height()};
    }
    // The inverse of operator() in x, used to turn a pixel column back into a plane x.
    double PlaneX(double px) const {
        return plane.Left + (px - area.left()) / area.width() * (plane.Right - plane.Left);
    }
    double PlaneY(double py) const {
        return plane.Bottom + (area.bottom() - py) / area.height() * (plane.Top - plane.Bottom);
    }
};

// The same PlaneRect is built for painting and for hit-testing, so points and clicks agree.
PlaneRect PlaneOf(const NetworkState& state, const PictureChoices& choices) {
    PlaneRect rect = PatternSpaceRect(state, choices.InputX, choices.InputY);
    if (choices.InputY == 0) {
        // The response runs from 0 to 1; a tenth above and below.
        rect.Bottom = -0.1;
        rect.Top = 1.1;
    }
    return rect;
}

// The colour map's colour: two thirds of the way to white.
QColor PaleColour(const QColor& colour) {
    // Integer arithmetic: c = 0 gives 0 + 255 * 2 / 3 = 170, and c = 255 stays 255.
    const auto pale = [](int c) { return c + (255 - c) * 2 / 3; };
    return QColor(pale(colour.red()), pale(colour.green()), pale(colour.blue()));
}

// A pattern's mark: a disc in the colour of its desired output; a miss also gets a ring and a
// cross.
void DrawMark(QPainter& painter, QPointF at, const QColor& fill, bool miss) {
    // Sets the pen and brush on the caller's painter without restoring them.
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(fill);
    painter.drawEllipse(at, kPointRadius, kPointRadius);
    if (miss) {
        const double c = kPointRadius + 3.0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawEllipse(at, c, c);
        painter.drawLine(at + QPointF(-c, -c), at + QPointF(c, c));
        painter.drawLine(at + QPointF(-c, c), at + QPointF(c, -c));
    }
}
// The side of a mark's picture: a miss's cross and ring with a pixel to spare.
constexpr int kSpriteSide = 2 * (static_cast<int>(kPointRadius) + 5) + 1;

// An axis title read from bottom to top, centred on `centre`. On a raster device the text is
// drawn level into a picture that is then turned, which is much quicker than turned text.
void DrawUpright(QPainter& painter, QPointF centre, const QString& text) {
    const QFont font = PictureFont(11);
    // A painter with no paint engine counts as not raster and takes the turned-text path.
    const bool raster =
        painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
    painter.save();
    painter.translate(centre);
    // After the translate and the -90° turn, local x runs up the screen, so text laid along it
    // reads bottom to top.
    painter.rotate(-90.0);
    if (!raster) {
        painter.setFont(font);
        painter.drawText(QRectF(-200.0, -8.0, 400.0, 16.0), Qt::AlignCenter, text);
        painter.restore();
        return;
    }
    const QFontMetrics metrics(font);
    // The image is the text's advance plus 2 pixels wide and one line high. It is drawn centred on
    // the turned origin below.
    QImage level(metrics.horizontalAdvance(text) + 2, metrics.height(),
                 QImage::Format_ARGB32_Premultiplied);
    level.fill(Qt::transparent);
    {
        QPainter textPainter(&level);
        textPainter.setFont(font);
        // The text takes the outer painter's current pen.
        textPainter.setPen(painter.pen());
        textPainter.drawText(QRectF(level.rect()), Qt::AlignCenter, text);
    }
    painter.drawImage(QPointF(-level.width() / 2, -level.height() / 2), level);
    painter.restore();
}

QString InputName(std::int32_t i) {
    return QStringLiteral("Input %1").arg(i);
}

} // namespace

// With fewer than two inputs the vertical axis becomes the response (InputY 0). Unit and Anchor
// start at 1 whatever the state holds, and FittedChoices does not change these defaults.
PictureChoices DefaultChoices(const NetworkState& state) {
    PictureChoices choices;
    choices.InputX = 1;
    choices.InputY = state.NumInputs >= 2 ? 2 : 0;
    choices.Unit = 1;
    choices.Anchor = 1;
    return choices;
}

// X and Y are checked and reset as a pair, so a valid InputX is also replaced when only InputY is
// off. With 3 inputs, X = 2 and Y = 2 fail because Y equals X, and both become the defaults 1 and
// 2. With one input, Y must be 0. Unit and Anchor are each reset to 1 on their own when out of
// range.
PictureChoices FittedChoices(const NetworkState& state, const PictureChoices& choices) {
    const PictureChoices defaults = DefaultChoices(state);
    PictureChoices fitted = choices;
    const bool xFits = choices.InputX >= 1 && choices.InputX <= state.NumInputs;
    const bool yFits = state.NumInputs >= 2
                           ? choices.InputY >= 1 && choices.InputY <= state.NumInputs &&
                                 choices.InputY != choices.InputX
                           : choices.InputY == 0;
    if (!xFits || !yFits) {
        fitted.InputX = defaults.InputX;
        fitted.InputY = defaults.InputY;
    }
    if (choices.Unit < 1 || choices.Unit > state.NumOutputs) {
        fitted.Unit = defaults.Unit;
    }
    if (choices.Anchor < 1 || choices.Anchor > state.NumPatterns) {
        fitted.Anchor = defaults.Anchor;
    }
    return fitted;
}

// Maps a response to a blue–white–red scale. A value that is not finite is drawn as 0.5, and
// values outside 0..1 are clamped. For r = 0.25, t = 0.5 gives a colour halfway between the blue
// and the near-white middle.
QColor ResponseColour(double r) {
    if (!std::isfinite(r)) {
        r = 0.5;
    }
    r = std::clamp(r, 0.0, 1.0);
    const QColor low(33, 102, 172);
    const QColor high(178, 24, 43);
    const QColor mid(247, 247, 247);
    const auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    return r < 0.5 ? mix(low, mid, r * 2.0) : mix(mid, high, (r - 0.5) * 2.0);
}

// The right side leaves room for the legend plus an 8-pixel gap. Painting and PatternNear both use
// this rectangle, so a click lines up with the drawn marks.
QRectF PatternPlotArea(const QRectF& bounds) {
    return bounds.adjusted(kLeftMargin, kTopMargin, -kLegendWidth - 8.0, -kBottomMargin);
}

namespace {
// The row x is indexed by input number directly, with InputX and InputY from 1. With InputY 0, the
// mark sits at the height of the pattern's desired output for the chosen unit.
QPointF PointOf(const PlaneToPixels& toPixels, const NetworkState& state,
                const PictureChoices& choices, std::int32_t p) {
    const double* x = state.InputPatterns.Row(p);
    const double y = choices.InputY > 0 ? x[choices.InputY] : state.DesiredOutputs(p, choices.Unit);
    return toPixels(x[choices.InputX], y);
}
} // namespace

QPointF PatternPoint(const NetworkState& state, const PictureChoices& choices, const QRectF& area,
                     std::int32_t p) {
    return PointOf(PlaneToPixels{PlaneOf(state, choices), area}, state, choices, p);
}

// Returns 0 when no pattern lies within radius pixels. Because of <=, ties go to the later
// pattern, so among marks at the same spot it returns the highest-numbered one. Patterns are drawn
// in order, so that is the mark drawn on top.
std::int32_t PatternNear(const NetworkState& state, const PictureChoices& choices,
                         const QRectF& bounds, QPointF point, double radius) {
    const PlaneToPixels toPixels{PlaneOf(state, choices), PatternPlotArea(bounds)};
    std::int32_t best = 0;
    double bestDistance = radius * radius;
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        const QPointF d = PointOf(toPixels, state, choices, p) - point;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

void PaintPatternSpace(QPainter& painter, const QRectF& bounds, const NetworkState& state,
                       const PictureChoices& choices, std::int32_t highlight) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(bounds, Qt::white);
    const QRectF area = PatternPlotArea(bounds);
    // A plot area under 10 pixels, or no patterns, leaves only the white background.
    if (area.width() < 10.0 || area.height() < 10.0 || state.NumPatterns < 1) {
        painter.restore();
        return;
    }
    const PlaneRect plane = PlaneOf(state, choices);
    const PlaneToPixels toPixels{plane, area};
    const PlaneUnit unit =
        UnitOverPlane(state, choices.Unit, choices.InputX, choices.InputY, choices.Anchor);

    // The response over the plane (over x alone when y is the response), pale so that the
    // patterns stand out on it.
    QImage map(kMapCells, kMapCells, QImage::Format_RGB32);
    // Each cell is sampled at its centre. Row cy 0 is the top, so y runs down from plane.Top. With
    // InputY 0, y is passed as 0, so each column is a single colour.
    for (int cx = 0; cx < kMapCells; ++cx) {
        const double x = plane.Left + (cx + 0.5) / kMapCells * (plane.Right - plane.Left);
        for (int cy = 0; cy < kMapCells; ++cy) {
            const double y = choices.InputY > 0
                                 ? plane.Top - (cy + 0.5) / kMapCells * (plane.Top - plane.Bottom)
                                 : 0.0;
            map.setPixel(cx, cy, PaleColour(ResponseColour(PlaneResponse(unit, x, y))).rgb());
        }
    }
    painter.save();
    // Smooth scaling blends the 48 × 48 cells into a gradient when the map is stretched over the
    // area.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(area, map);
    painter.restore();
    // The clip keeps the curve, boundary, marks and highlight inside the frame, and it is lifted
    // again before the labels.
    painter.setClipRect(area);
    if (choices.InputY == 0) {
        // The response curve itself.
        QPainterPath curve;
        // One step per pixel column, and at least 2 steps when the area is narrow.
        const int steps = std::max(2, static_cast<int>(area.width()));
        for (int k = 0; k <= steps; ++k) {
            const double px = area.left() + area.width() * k / steps;
            // toPixels(0, r).y() turns the response r into a pixel height, and the x argument does
            // not affect y.
            const QPointF at(px, toPixels(0.0, PlaneResponse(unit, toPixels.PlaneX(px), 0.0)).y());
            if (k == 0) {
                curve.moveTo(at);
            } else {
                curve.lineTo(at);
            }
        }
        painter.setPen(QPen(QColor(60, 60, 60), 1.5));
        painter.drawPath(curve);
    }

    // The boundary, exact from the weights.
    const DecisionBoundary boundary = BoundaryOf(unit);
    QPen line(Qt::black, 2.0);
    // A boundary made of more than one line is dashed.
    if (boundary.Lines.size() > 1) {
        line.setStyle(Qt::DashLine);
    }
    painter.setPen(line);
    bool boundaryShown = false;
    for (const PlaneLine& l : boundary.Lines) {
        // ClipLine gives nothing for a line that misses the plane. boundaryShown records whether
        // any part was drawn, for the title.
        if (const auto segment = ClipLine(l, plane)) {
            boundaryShown = true;
            painter.drawLine(toPixels(segment->X1, segment->Y1),
                             toPixels(segment->X2, segment->Y2));
        }
    }

    // The patterns. On a raster device each kind of mark is drawn once and then copied, so
    // that thousands of patterns cost little; other devices (SVG) get every mark as lines.
    const bool raster =
        painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
    QHash<QRgb, QImage> sprites;
    std::vector<double> responses;
    // UnitResponses fills responses from index 0, so pattern p reads index p - 1.
    UnitResponses(state, choices.Unit, responses);
    std::int32_t misses = 0;
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        const QPointF at = PointOf(toPixels, state, choices, p);
        const double desired = state.DesiredOutputs(p, choices.Unit);
        const double error = desired - responses[static_cast<std::size_t>(p - 1)];
        // A hit needs e² strictly below HitCriterion. The negated comparison also counts a NaN
        // error as a miss.
        const bool miss = !(error * error < state.HitCriterion);
        misses += miss ? 1 : 0;
        // Marks are coloured by desired output on the same scale as the map, so a target of 1 is
        // red and 0 is blue.
        const QColor fill = ResponseColour(desired);
        if (!raster) {
            DrawMark(painter, at, fill, miss);
            continue;
        }
        // The key packs the fill's RGB into the low 24 bits and the miss flag into bit 24,
        // dropping alpha. This gives one sprite per colour and hit/miss pair.
        const QRgb key = (fill.rgb() & 0x00ffffffu) | (miss ? 0x01000000u : 0u);
        auto sprite = sprites.find(key);
        if (sprite == sprites.end()) {
            QImage image(kSpriteSide, kSpriteSide, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter markPainter(&image);
            markPainter.setRenderHint(QPainter::Antialiasing, true);
            // kSpriteSide is 2 · (5 + 5) + 1 = 21, so the mark is centred at 10.5, the middle of
            // the centre pixel.
            DrawMark(markPainter, QPointF(kSpriteSide / 2.0, kSpriteSide / 2.0), fill, miss);
            markPainter.end();
            sprite = sprites.insert(key, image);
        }
        // Flooring and subtracting 10 places the sprite's centre pixel over the pixel holding the
        // point.
        painter.drawImage(QPoint(static_cast<int>(std::floor(at.x())) - kSpriteSide / 2,
                                 static_cast<int>(std::floor(at.y())) - kSpriteSide / 2),
                          *sprite);
    }
    // The highlight ring is drawn after every mark, so it sits on top. Values outside
    // 1..NumPatterns, such as 0, draw no ring.
    if (highlight >= 1 && highlight <= state.NumPatterns) {
        const QPointF at = PointOf(toPixels, state, choices, highlight);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 160, 0), 2.5));
        painter.drawEllipse(at, kPointRadius + 6.0, kPointRadius + 6.0);
    }
    painter.setClipping(false);

    // Frame, axes and their labels.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(area);
    painter.setFont(PictureFont(11));
    // The plane's left and right ends label the bottom corners, and the axis name goes one row
    // lower.
    const QRectF below(area.left(), area.bottom() + 2.0, area.width(), 16.0);
    painter.drawText(below, Qt::AlignLeft | Qt::AlignTop, AxisNumber(plane.Left));
    painter.drawText(below, Qt::AlignRight | Qt::AlignTop, AxisNumber(plane.Right));
    painter.drawText(below.translated(0.0, 14.0), Qt::AlignHCenter | Qt::AlignTop,
                     InputName(choices.InputX));
    const QRectF side(bounds.left(), area.top(), kLeftMargin - 4.0, area.height());
    painter.drawText(side, Qt::AlignRight | Qt::AlignTop, AxisNumber(plane.Top));
    painter.drawText(side, Qt::AlignRight | Qt::AlignBottom, AxisNumber(plane.Bottom));
    DrawUpright(painter, QPointF(bounds.left() + 12.0, area.center().y()),
                choices.InputY > 0 ? InputName(choices.InputY) : QStringLiteral("Response"));

    // What the pane shows, above the plot.
    QString title = QStringLiteral("Output unit %1: %2 of %3 patterns missed")
                        .arg(choices.Unit)
                        .arg(misses)
                        .arg(state.NumPatterns);
    // The anchor only affects the plot with more than two inputs, so only then is it named.
    if (state.NumInputs > 2) {
        title += QStringLiteral("; other inputs at pattern %1").arg(choices.Anchor);
    }
    if (boundary.DependsOnAxes && !boundaryShown) {
        title += QStringLiteral("; the boundary lies outside this area");
    }
    // The independence message replaces the whole title, including the miss count.
    if (!boundary.DependsOnAxes) {
        title = QStringLiteral("The unit's answer does not depend on these two inputs");
        if (choices.InputY == 0) {
            title = QStringLiteral("The unit's answer does not depend on its input");
        }
    }
    painter.setFont(PictureFont(12, true));
    painter.drawText(QRectF(bounds.left(), bounds.top(), bounds.width(), kTopMargin),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title);

    // The legend of the colour map.
    const QRectF legend(area.right() + 8.0, area.top(), 14.0, area.height());
    // There are 64 bands, from r near 1 at the top to near 0 at the bottom. Each band is half a
    // pixel taller than its share, so neighbours overlap.
    for (int k = 0; k < 64; ++k) {
        const double r = 1.0 - (k + 0.5) / 64.0;
        painter.fillRect(QRectF(legend.left(), legend.top() + legend.height() * k / 64.0,
                                legend.width(), legend.height() / 64.0 + 0.5),
                         PaleColour(ResponseColour(r)));
    }
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(legend);
    painter.setFont(PictureFont(11));
    painter.drawText(QRectF(legend.right() + 2.0, legend.top() - 2.0, 30.0, 14.0),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("1"));
    painter.drawText(QRectF(legend.right() + 2.0, legend.bottom() - 12.0, 30.0, 14.0),
                     Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("0"));
    painter.restore();
}

// True only for perfect squares of at least 16: 16 (side 4) and 784 (side 28) qualify, but 20 and
// 9 do not.
bool HasReceptiveFields(std::int32_t inputs) {
    const auto side = static_cast<std::int32_t>(std::lround(std::sqrt(double(inputs))));
    return inputs >= 16 && side * side == inputs;
}

namespace {

constexpr double kRowLabelWidth = 40.0;
constexpr double kHeaderHeight = 18.0;
constexpr double kFieldGap = 6.0;

std::int32_t FieldSide(std::int32_t inputs) {
    return static_cast<std::int32_t>(std::lround(std::sqrt(double(inputs))));
}

std::int32_t FieldsPerRow(std::int32_t outputs) {
    return std::min<std::int32_t>(outputs, 5);
}

// Pixels per input of a receptive field: a field about 96 pixels wide.
double FieldPixel(std::int32_t side) {
    return std::clamp(std::floor(96.0 / side), 2.0, 12.0);
}

} // namespace

// The columns are the inputs plus the threshold. With width 400 and 9 inputs, (400 - 40) / 10 = 36
// pixels, which is then held between minimumCell and 40.
double HintonCell(const NetworkState& state, double width, double minimumCell) {
    const double columns = state.NumInputs + 1.0;
    const double cell = std::floor((width - kRowLabelWidth) / columns);
    return std::clamp(cell, minimumCell, 40.0);
}

// Fields are laid out at most 5 to a row, and the row count rounds up: 7 outputs give 2 rows. For
// 16 inputs a field is 4 · 12 = 48 pixels, so 5 per row is 5 · 54 + 6 = 276 wide. Otherwise the
// size is the Hinton grid plus the row labels and heading.
QSizeF WeightsSize(const NetworkState& state, double cell, bool receptiveFields) {
    if (receptiveFields && HasReceptiveFields(state.NumInputs)) {
        const double field = FieldSide(state.NumInputs) * FieldPixel(FieldSide(state.NumInputs));
        const std::int32_t perRow = FieldsPerRow(state.NumOutputs);
        const std::int32_t rows = (state.NumOutputs + perRow - 1) / perRow;
        return {perRow * (field + kFieldGap) + kFieldGap,
                rows * (field + kHeaderHeight + kFieldGap) + kFieldGap};
    }
    return {kRowLabelWidth + (state.NumInputs + 1) * cell, kHeaderHeight + state.NumOutputs * cell};
}

// Hit-tests the Hinton layout only, with point relative to the weights' top-left. Negative offsets
// are rejected before the cast truncates. Column NumInputs + 1 is the threshold.
std::optional<WeightCell> WeightAt(const NetworkState& state, double cell, QPointF point) {
    const double cx = (point.x() - kRowLabelWidth) / cell;
    const double cy = (point.y() - kHeaderHeight) / cell;
    if (cx < 0.0 || cy < 0.0) {
        return std::nullopt;
    }
    const auto input = static_cast<std::int32_t>(cx) + 1;
    const auto unit = static_cast<std::int32_t>(cy) + 1;
    if (input > state.NumInputs + 1 || unit > state.NumOutputs) {
        return std::nullopt;
    }
    return WeightCell{unit, input};
}

void PaintWeights(QPainter& painter, const QRectF& bounds, const NetworkState& state, double cell,
                  bool receptiveFields) {
    painter.save();
    painter.fillRect(bounds, Qt::white);
    painter.translate(bounds.topLeft());
    painter.setFont(PictureFont(11));
    const std::int32_t n = state.NumInputs;
    const std::int32_t m = state.NumOutputs;
    // Each unit is scaled by its own largest absolute weight. The largest positive weight is
    // white, its negative is black, and zero is mid grey. An all-zero unit is uniform grey, and
    // thresholds are not shown.
    if (receptiveFields && HasReceptiveFields(n)) {
        const std::int32_t side = FieldSide(n);
        const double field = side * FieldPixel(side);
        const std::int32_t perRow = FieldsPerRow(m);
        QImage picture(side, side, QImage::Format_RGB32);
        for (std::int32_t j = 1; j <= m; ++j) {
            double largest = 0.0;
            for (std::int32_t i = 1; i <= n; ++i) {
                largest = std::max(largest, std::abs(state.Weights(i, j).Weight));
            }
            for (std::int32_t i = 1; i <= n; ++i) {
                const double w = state.Weights(i, j).Weight;
                const double g = largest > 0.0 ? 0.5 + 0.5 * w / largest : 0.5;
                const int grey = std::clamp(static_cast<int>(std::lround(g * 255.0)), 0, 255);
                // Input i fills the image row by row: with side 4, input 6 lands at column 1, row
                // 1.
                picture.setPixel((i - 1) % side, (i - 1) / side, qRgb(grey, grey, grey));
            }
            const std::int32_t k = j - 1;
            const double left = kFieldGap + (k % perRow) * (field + kFieldGap);
            const double top = kFieldGap + (k / perRow) * (field + kHeaderHeight + kFieldGap);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(left, top, field, kHeaderHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Unit %1").arg(j));
            const QRectF target(left, top + kHeaderHeight, field, field);
            painter.drawImage(target, picture);
            painter.drawRect(target);
        }
        painter.restore();
        return;
    }
    // A single largest value over all weights and thresholds, so squares compare across units.
    double largest = 0.0;
    for (std::int32_t j = 1; j <= m; ++j) {
        for (std::int32_t i = 1; i <= n; ++i) {
            largest = std::max(largest, std::abs(state.Weights(i, j).Weight));
        }
        largest = std::max(largest, std::abs(state.OutputUnits[Index(j)].Threshold));
    }
    // Antialiasing is off so the squares keep crisp pixel edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(kRowLabelWidth, kHeaderHeight, (n + 1) * cell, m * cell),
                     QColor(235, 235, 235));
    // Column headings where there is room: every input, or every tenth.
    painter.setPen(Qt::black);
    // When cells are under 24 pixels, only the first column, the θ column and multiples of n / 10
    // are labelled. With 100 inputs, that is every tenth.
    const std::int32_t every = cell >= 24.0 ? 1 : std::max<std::int32_t>(1, n / 10);
    for (std::int32_t i = 1; i <= n + 1; ++i) {
        if (i != n + 1 && i != 1 && i % every != 0) {
            continue;
        }
        const QString label = i == n + 1 ? QStringLiteral("θ") : QString::number(i);
        painter.drawText(
            QRectF(kRowLabelWidth + (i - 1) * cell - 20.0, 0.0, cell + 40.0, kHeaderHeight),
            Qt::AlignHCenter | Qt::AlignVCenter, label);
    }
    for (std::int32_t j = 1; j <= m; ++j) {
        const double top = kHeaderHeight + (j - 1) * cell;
        // Below 10-pixel cells, only the first and last rows get a number.
        if (cell >= 10.0 || j == 1 || j == m) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0.0, top, kRowLabelWidth - 4.0, std::max(cell, 12.0)),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(j));
        }
        for (std::int32_t i = 1; i <= n + 1; ++i) {
            const double w =
                i == n + 1 ? state.OutputUnits[Index(j)].Threshold : state.Weights(i, j).Weight;
            // Zero or non-finite weights are skipped, as is every weight when all weights are
            // zero.
            if (largest <= 0.0 || w == 0.0 || !std::isfinite(w)) {
                continue;
            }
            // Square area is proportional to |w|, so a weight a quarter of the largest gets half a
            // cell's side.
            const double size = cell * std::sqrt(std::abs(w) / largest);
            const double left = kRowLabelWidth + (i - 1) * cell + (cell - size) / 2.0;
            painter.fillRect(QRectF(left, top + (cell - size) / 2.0, size, size),
                             w > 0.0 ? kPositive : kNegative);
        }
    }
    // The threshold column set apart.
    painter.setPen(QPen(Qt::black, 1.0));
    const double thresholdLeft = kRowLabelWidth + n * cell;
    painter.drawLine(QPointF(thresholdLeft, kHeaderHeight),
                     QPointF(thresholdLeft, kHeaderHeight + m * cell));
    painter.restore();
}

void PaintErrorCurve(QPainter& painter, const QRectF& bounds, const NetworkState& state,
                     bool logAxis) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(bounds, Qt::white);
    const QRectF area = bounds.adjusted(kLeftMargin + 8.0, 10.0, -12.0, -kBottomMargin);
    painter.setFont(PictureFont(11));
    painter.setPen(Qt::black);
    // SseHistory is read from index 1, so bucket row r reads entry r + 1.
    const std::int32_t rows = state.SseRowsInUse();
    if (area.width() < 10.0 || area.height() < 10.0) {
        painter.restore();
        return;
    }
    painter.drawRect(area);
    if (rows < 1) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No training run yet"));
        painter.restore();
        return;
    }
    // One point per pixel column: the largest SSE among the rows the column stands for.
    const auto columns =
        std::min<std::int64_t>(rows, std::max<std::int64_t>(1, std::int64_t(area.width())));
    std::vector<double> epoch(static_cast<std::size_t>(columns));
    std::vector<double> sse(static_cast<std::size_t>(columns));
    double highest = 0.0;
    double lowestPositive = INFINITY;
    for (std::int64_t b = 0; b < columns; ++b) {
        const std::int64_t first = b * rows / columns;
        // When rows divide unevenly, first + 1 keeps every bucket at least one row wide.
        const std::int64_t end = std::max(first + 1, (b + 1) * rows / columns);
        // top stays -INFINITY when every value in the bucket is non-finite, and that breaks the
        // line below.
        double top = -INFINITY;
        for (std::int64_t r = first; r < end; ++r) {
            const double value = state.SseHistory[static_cast<std::size_t>(r + 1)].Sse;
            if (std::isfinite(value)) {
                top = std::max(top, value);
            }
        }
        // Each point sits at the epoch of its bucket's first row.
        epoch[static_cast<std::size_t>(b)] =
            state.SseHistory[static_cast<std::size_t>(first + 1)].Epoch;
        sse[static_cast<std::size_t>(b)] = top;
        if (std::isfinite(top)) {
            highest = std::max(highest, top);
            if (top > 0.0) {
                lowestPositive = std::min(lowestPositive, top);
            }
        }
    }
    const double firstEpoch = epoch.front();
    // The epoch span is at least 1, so a single point does not divide by zero.
    const double lastEpoch = std::max(epoch.back(), firstEpoch + 1.0);
    double yLow = 0.0;
    double yHigh = highest > 0.0 ? highest : 1.0;
    // The log axis spans whole decades. A lowest value of 0.03 and a highest of 250 give 1e-2 to
    // 1e3. With no positive value, the floor is 1e-3.
    if (logAxis) {
        if (!std::isfinite(lowestPositive)) {
            lowestPositive = 1e-3;
        }
        yLow = std::floor(std::log10(lowestPositive));
        yHigh = std::max(yLow + 1.0, std::ceil(std::log10(std::max(highest, lowestPositive))));
    }
    const auto yOf = [&](double value) {
        double v = value;
        if (logAxis) {
            // Values at or below 10^yLow, including 0, are pinned to the bottom instead of taking
            // the log of 0.
            v = std::log10(std::max(value, std::pow(10.0, yLow)));
        }
        return area.bottom() - (v - yLow) / (yHigh - yLow) * area.height();
    };
    // A run of finite values is one polyline; a value that is not finite breaks the line.
    QPen curvePen(kPositive, 1.0); // a cosmetic pen of one pixel takes the quick path
    curvePen.setCosmetic(true);
    painter.setPen(curvePen);
    QPolygonF run;
    run.reserve(static_cast<qsizetype>(columns));
    // Ends the current run: a lone finite value is drawn as a point, and a longer run as one
    // polyline.
    const auto flush = [&] {
        if (run.size() == 1) {
            painter.drawPoint(run.front());
        } else if (run.size() > 1) {
            painter.drawPolyline(run);
        }
        run.clear();
    };
    for (std::int64_t b = 0; b < columns; ++b) {
        const double value = sse[static_cast<std::size_t>(b)];
        if (!std::isfinite(value)) {
            flush();
            continue;
        }
        const double x = area.left() + (epoch[static_cast<std::size_t>(b)] - firstEpoch) /
                                           (lastEpoch - firstEpoch) * area.width();
        run.append(QPointF(x, yOf(value)));
    }
    flush();
    painter.setPen(Qt::black);
    const QRectF below(area.left(), area.bottom() + 2.0, area.width(), 16.0);
    painter.drawText(below, Qt::AlignLeft | Qt::AlignTop, AxisNumber(firstEpoch));
    painter.drawText(below, Qt::AlignRight | Qt::AlignTop, AxisNumber(lastEpoch));
    painter.drawText(below.translated(0.0, 14.0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Epoch"));
    const QRectF side(bounds.left(), area.top(), kLeftMargin + 4.0, area.height());
    // yHigh holds a whole number here, so 3 is written as "1e3".
    const QString topText = logAxis ? QStringLiteral("1e%1").arg(yHigh) : AxisNumber(yHigh);
    const QString bottomText = logAxis ? QStringLiteral("1e%1").arg(yLow) : AxisNumber(yLow);
    painter.drawText(side, Qt::AlignRight | Qt::AlignTop, topText);
    painter.drawText(side, Qt::AlignRight | Qt::AlignBottom, bottomText);
    DrawUpright(painter, QPointF(bounds.left() + 10.0, area.center().y()),
                QStringLiteral("Total SSE"));
    painter.restore();
}

namespace {
constexpr double kPatternSpaceSide = 520.0;
constexpr double kPictureGap = 16.0;
constexpr double kPictureCell = 12.0;
constexpr double kPictureHeading = 22.0;

// Takes the smallest of 36, a fit to the pattern-space height and a fit to 1400 pixels of width,
// held to 2..40. With 784 inputs, 1400 / 785 ≈ 1.8 rises to 2.
double PictureCell(const NetworkState& state) {
    // The weights as tall as the pattern space where they fit, never below 2 pixels a cell.
    const double byHeight = (kPatternSpaceSide - 18.0) / std::max(1, state.NumOutputs);
    const double byWidth = 1400.0 / (state.NumInputs + 1.0);
    return std::clamp(std::min({kPictureCell * 3.0, byHeight, byWidth}), 2.0, 40.0);
}
} // namespace

// The width is the pattern space, the gap and the weights. The height is the taller of the pattern
// space and the headed weights.
QSize PictureSize(const NetworkState& state) {
    const QSizeF weights =
        WeightsSize(state, PictureCell(state), HasReceptiveFields(state.NumInputs));
    return {static_cast<int>(std::ceil(kPatternSpaceSide + kPictureGap + weights.width())),
            static_cast<int>(
                std::ceil(std::max(kPatternSpaceSide, kPictureHeading + weights.height())))};
}

// Unlike the widgets, the picture uses receptive fields whenever the input count qualifies.
void PaintPicture(QPainter& painter, const NetworkState& state, const PictureChoices& choices) {
    const QSize size = PictureSize(state);
    painter.fillRect(QRectF(0.0, 0.0, size.width(), size.height()), Qt::white);
    PaintPatternSpace(painter, QRectF(0.0, 0.0, kPatternSpaceSide, kPatternSpaceSide), state,
                      choices);
    const double cell = PictureCell(state);
    const bool fields = HasReceptiveFields(state.NumInputs);
    const QSizeF weights = WeightsSize(state, cell, fields);
    const double left = kPatternSpaceSide + kPictureGap;
    painter.setPen(Qt::black);
    painter.setFont(PictureFont(12, true));
    painter.drawText(QRectF(left, 0.0, std::max(weights.width(), 200.0), kPictureHeading),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     fields ? QStringLiteral("Weights of each output unit")
                            : QStringLiteral("Weights (one row per output unit)"));
    PaintWeights(painter, QRectF(QPointF(left, kPictureHeading), weights), state, cell, fields);
}

// Returns an error message, or nothing on success. The suffix check ignores case, so "net.PNG" is
// accepted. Choices are fitted before painting, so stale choices still draw.
std::optional<QString> SavePicture(const QString& path, const NetworkState& state,
                                   const PictureChoices& choices) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg")) {
        return QStringLiteral("The picture's file name must end in .png or .svg.");
    }
    if (state.NumInputs < 1 || state.NumOutputs < 1 || state.NumPatterns < 1 ||
        !state.NetworkMatchesTrainingSet()) {
        return QStringLiteral("There is no network to draw.");
    }
    const PictureChoices fitted = FittedChoices(state, choices);
    const QSize size = PictureSize(state);
    // Written beside the target and put in its place only when complete.
    QSaveFile file(path);
    // If opening fails, written stays false, both branches are skipped and the write is cancelled
    // below.
    bool written = file.open(QIODevice::WriteOnly);
    if (written && suffix == QStringLiteral("png")) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintPicture(painter, state, fitted);
        }
        written = image.save(&file, "PNG");
    } else if (written) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Network picture"));
        QPainter painter;
        written = painter.begin(&svg);
        if (written) {
            PaintPicture(painter, state, fitted);
            written = painter.end();
        }
    }
    // QSaveFile's cancelWriting discards the partial file, so any existing file at path stays as
    // it was.
    if (!written || !file.commit()) {
        file.cancelWriting();
        return QStringLiteral("The picture could not be written to %1.")
            .arg(QDir::toNativeSeparators(path));
    }
    return std::nullopt;
}

// The shortest form reads back as the same double: 0.1 is written "0.1", and the C locale keeps
// the '.' point.
QString ExactText(double value) {
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace talverwick
