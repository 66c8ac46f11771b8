// What a page tells the form frame about itself: its design size and the design places of its
// frame controls, all in twips. Each page keeps its own design beside its code.
#pragma once

namespace talverwick {

// A rectangle in twips: left and top within the page's inner area, width and height.
struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// What a page tells the form frame about itself.
struct FrameDesign {
    // Outer size of the page's window at design time: inner size plus the border and
    // caption allowance below.
    int DesignWidth = 0;
    int DesignHeight = 0;
    TwipsRect HorFormScroll; // its Left never changes; its Height is the bar's thickness
    TwipsRect VerFormScroll; // its Top never changes; its Width is the bar's thickness
    TwipsRect Corner;        // its Width and Height never change

    // Border and caption allowance included in the design size.
    static constexpr int kAllowanceWidth = 120;
    static constexpr int kAllowanceHeight = 405;

    // The inner (client) area the page is laid out in.
    constexpr int ClientWidth() const { return DesignWidth - kAllowanceWidth; }
    constexpr int ClientHeight() const { return DesignHeight - kAllowanceHeight; }
};

} // namespace talverwick
