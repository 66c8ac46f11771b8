// Drawing the network in force: the pattern space of one output unit with its response, its
// decision boundary and the patterns; the weights as a Hinton diagram or as receptive fields;
// the error curve. The network view paints its panes with these, and "Save Picture..." and the
// batch trainer's --picture write the same drawing to a file.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

#include "network_state.h"

class QPainter;

namespace talverwick {

// What the pattern space shows: the inputs on the axes (1-based; InputY 0 when the network has
// one input and the y axis is the response), the output unit and the anchor pattern whose
// values the inputs off the axes keep.
struct PictureChoices {
    std::int32_t InputX = 1;
    std::int32_t InputY = 2;
    std::int32_t Unit = 1;
    std::int32_t Anchor = 1;
    bool operator==(const PictureChoices&) const = default;
};

// The choices a fresh view makes for `state`: inputs 1 and 2 (or 1 alone), unit 1, pattern 1.
PictureChoices DefaultChoices(const NetworkState& state);
// `choices` brought inside the shape of `state`: what is out of range goes back to its default.
PictureChoices FittedChoices(const NetworkState& state, const PictureChoices& choices);

// The colour of a response (or desired output) `r`: blue at 0, white at one half, red at 1,
// clamped outside 0..1.
QColor ResponseColour(double r);

// Where pattern p is drawn in the pattern space of `area`, in the painter's coordinates.
QPointF PatternPoint(const NetworkState& state, const PictureChoices& choices, const QRectF& area,
                     std::int32_t p);
// The plot area inside a pattern-space pane of `bounds`.
QRectF PatternPlotArea(const QRectF& bounds);
// The pattern drawn nearest to `point` within `radius` pixels, or 0.
std::int32_t PatternNear(const NetworkState& state, const PictureChoices& choices,
                         const QRectF& bounds, QPointF point, double radius);

// The pattern space of choices.Unit over choices.InputX and choices.InputY inside `bounds`:
// the response as a colour map with its legend, the boundary drawn exactly from the weights,
// every pattern as a point coloured by its desired output, misses marked with a ring and a
// cross, and `highlight` (a pattern number, 0 for none) circled.
void PaintPatternSpace(QPainter& painter, const QRectF& bounds, const NetworkState& state,
                       const PictureChoices& choices, std::int32_t highlight = 0);

// True when the weights can be shown as square pictures: N is a perfect square of 16 or more.
bool HasReceptiveFields(std::int32_t inputs);
// Cell size in pixels of the Hinton diagram for `state` in a pane of width `width`: the cells
// fill the width, but never shrink below `minimumCell`.
double HintonCell(const NetworkState& state, double width, double minimumCell);
// The size the weights need at a cell size of `cell` pixels (Hinton) or as receptive fields.
QSizeF WeightsSize(const NetworkState& state, double cell, bool receptiveFields);
// The Hinton diagram (one row per output unit, one column per input and a last one for the
// threshold; square area proportional to |w|, blue for positive and orange for negative), or
// each unit's weights as a grey-scale square picture when `receptiveFields` is set.
void PaintWeights(QPainter& painter, const QRectF& bounds, const NetworkState& state, double cell,
                  bool receptiveFields);
// The (unit, input) under `point` of a Hinton diagram drawn at `cell`; input N + 1 is the
// threshold. Nothing when the point is off the cells.
struct WeightCell {
    std::int32_t Unit = 0;
    std::int32_t Input = 0;
};
std::optional<WeightCell> WeightAt(const NetworkState& state, double cell, QPointF point);

// The error curve: total SSE of the history's rows against their epochs, at most one point per
// pixel column (the largest SSE of the rows the column stands for), on a logarithmic axis when
// `logAxis` is set.
void PaintErrorCurve(QPainter& painter, const QRectF& bounds, const NetworkState& state,
                     bool logAxis);

// The picture "Save Picture..." and --picture write: the pattern space beside the weights,
// drawn at a fixed size that depends only on the network's shape.
QSize PictureSize(const NetworkState& state);
void PaintPicture(QPainter& painter, const NetworkState& state, const PictureChoices& choices);
// Writes the picture to `path`, PNG or SVG by its extension (case-insensitive). On failure
// returns the reason and writes nothing (a half-written file is removed).
std::optional<QString> SavePicture(const QString& path, const NetworkState& state,
                                   const PictureChoices& choices);

// A number exactly as the double holds it, in its shortest round-trip form (C locale).
QString ExactText(double value);

} // namespace talverwick
