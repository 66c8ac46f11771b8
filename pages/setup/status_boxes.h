// The setup page's five status boxes Picture1(1) to (5): one-line text displays on a solid
// background showing the epochs, the total SSE, the change in SSE, the hits and the misses.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "run_driver.h"

class QLabel;
class QWidget;

namespace talverwick {

// Background of a status box.
enum class BoxColour {
    ButtonFace, // the system's button-face colour
    Red,        // pure red (255, 0, 0)
    Green,      // pure green (0, 255, 0)
};

// The texts of the five boxes, numbers in the page's forms.
QString EpochsText(std::int32_t epochs); // "Epochs: 12"
QString TotalSseText(double totalSse);   // "Total SSE: 1,234.50"
QString SseChangeText(double change);    // "Change in SSE: 1.23E-02"
QString HitsText(std::int32_t hits);     // "  Hits: 4.00"
QString MissesText(std::int32_t misses); // "Misses: 0.00"

class StatusBoxes {
public:
    inline static constexpr int kCount = 5;

    // Creates Picture1(1) to (5) as children of `parent`, hidden, empty, on button face.
    explicit StatusBoxes(QWidget* parent);

    // Box k, 1 to 5.
    QLabel* Box(int k) const { return boxes_[static_cast<std::size_t>(k - 1)]; }

    void Clear();
    void SetVisible(bool visible);
    void SetBackground(int k, BoxColour colour);

    // Clears the five boxes, writes `lines` into them and applies the backgrounds that are
    // not Keep. Line 3 stays empty when the lines carry no change in SSE.
    void Show(const StatusLines& lines);

    // True when the boxes show the epochs, total SSE, hits and misses of `lines`.
    bool ShowsNumbersOf(const StatusLines& lines) const;

private:
    std::array<QLabel*, kCount> boxes_{};
    std::optional<StatusLines> shown_; // what Show wrote since the last Clear
};

} // namespace talverwick
