/*
 * Provides the five label boxes that show a run's epochs, total SSE, change in SSE, hits and
 * misses, along with the text formatter for each. Show clears every box, writes the numbers and
 * recolours boxes 3 and 4 only when the lines ask for red or green, so a Keep background leaves
 * the last colour in place. shown_ keeps the lines last shown since Clear, which lets
 * ShowsNumbersOf compare against them.
 */
#include "status_boxes.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include "number_forms.h"
#include "page_parts.h"

namespace talverwick {

namespace {

// What each box shows, for people who cannot see it (while it is empty, too).
const char* const kBoxDescriptions[StatusBoxes::kCount] = {
    "Epochs trained", "Total sum of squared error", "Change in the sum of squared error", "Hits",
    "Misses"};

// ButtonFace falls through to the box's palette button colour, so it follows the desktop's colour
// scheme.
QColor ColourOf(BoxColour colour, const QWidget* box) {
    switch (colour) {
    case BoxColour::Red:
        return QColor(255, 0, 0);
    case BoxColour::Green:
        return QColor(0, 255, 0);
    case BoxColour::ButtonFace:
        break;
    }
    return QApplication::palette(box).color(QPalette::Button);
}

} // namespace

QString EpochsText(std::int32_t epochs) {
    return QStringLiteral("Epochs: ") + QString::number(epochs);
}

QString TotalSseText(double totalSse) {
    return QStringLiteral("Total SSE: ") + StandardForm(totalSse);
}

QString SseChangeText(double change) {
    return QStringLiteral("Change in SSE: ") + ScientificForm(change);
}

QString HitsText(std::int32_t hits) {
    // The two leading spaces are part of the text, and the count is formatted with StandardForm.
    return QStringLiteral("  Hits: ") + StandardForm(hits);
}

QString MissesText(std::int32_t misses) {
    return QStringLiteral("Misses: ") + StandardForm(misses);
}

StatusBoxes::StatusBoxes(QWidget* parent) {
    // k runs from 1 to 5 to match the Picture1 indices; the array slot is k - 1.
    for (int k = 1; k <= kCount; ++k) {
        auto* box = new QLabel(parent);
        box->setObjectName(IndexedName("Picture1", k));
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setAutoFillBackground(true);
        // With the Window role and auto-fill, the Window colour that SetBackground writes fills
        // the whole box.
        box->setBackgroundRole(QPalette::Window);
        box->setIndent(4);
        box->setTextFormat(Qt::PlainText);
        box->setAccessibleDescription(QString::fromLatin1(kBoxDescriptions[k - 1]));
        box->hide();
        boxes_[static_cast<std::size_t>(k - 1)] = box;
        // SetBackground reads boxes_ through Box(k), so it must run after the box is stored.
        SetBackground(k, BoxColour::ButtonFace);
    }
}

void StatusBoxes::Clear() {
    for (QLabel* box : boxes_) {
        box->clear();
    }
    // While shown_ is empty, ShowsNumbersOf is false until the next Show.
    shown_.reset();
}

void StatusBoxes::SetVisible(bool visible) {
    for (QLabel* box : boxes_) {
        box->setVisible(visible);
    }
}

void StatusBoxes::SetBackground(int k, BoxColour colour) {
    QLabel* box = Box(k);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, ColourOf(colour, box));
    // Black reads well on pure red and pure green whatever the desktop's colour scheme.
    palette.setColor(QPalette::WindowText,
                     colour == BoxColour::ButtonFace
                         ? QApplication::palette(box).color(QPalette::ButtonText)
                         : QColor(Qt::black));
    box->setPalette(palette);
}

void StatusBoxes::Show(const StatusLines& lines) {
    // Clear empties only the texts, so the backgrounds carry over unless the lines replace them.
    Clear();
    Box(1)->setText(EpochsText(lines.Epochs));
    Box(2)->setText(TotalSseText(lines.TotalSse));
    if (lines.ChangeBackground != StatusBackground::Keep) {
        SetBackground(3, lines.ChangeBackground == StatusBackground::Red ? BoxColour::Red
                                                                         : BoxColour::Green);
    }
    if (lines.SseChange) {
        Box(3)->setText(SseChangeText(*lines.SseChange));
    }
    if (lines.HitsBackground != StatusBackground::Keep) {
        SetBackground(4, lines.HitsBackground == StatusBackground::Red ? BoxColour::Red
                                                                       : BoxColour::Green);
    }
    Box(4)->setText(HitsText(lines.Hits));
    Box(5)->setText(MissesText(lines.Misses));
    shown_ = lines;
}

bool StatusBoxes::ShowsNumbersOf(const StatusLines& lines) const {
    // Only these four numbers are compared, with exact double equality for TotalSse; the change in
    // SSE and the backgrounds are ignored.
    return shown_ && shown_->Epochs == lines.Epochs && shown_->TotalSse == lines.TotalSse &&
           shown_->Hits == lines.Hits && shown_->Misses == lines.Misses;
}

} // namespace talverwick
