// Design sizes of the trainer's pages and the design places of their frame controls, all in
// twips. A page joins the form frame with its row of this table.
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

inline constexpr FrameDesign kPerceptronFrame{
    14055, 9705, {0, 8985, 13620, 330}, {13620, 0, 330, 9000}, {13560, 8955, 390, 360}};
inline constexpr FrameDesign kLoadFileFrame{
    10785, 9540, {0, 8805, 10335, 330}, {10335, 0, 330, 8805}, {10275, 8760, 405, 390}};
inline constexpr FrameDesign kWeightStartFrame{
    11790, 9480, {-15, 8760, 11370, 330}, {11340, 0, 330, 8760}, {11295, 8715, 390, 375}};
inline constexpr FrameDesign kBiasStartFrame{
    11655, 9135, {0, 8415, 11205, 330}, {11205, 0, 330, 8430}, {11160, 8385, 390, 360}};
inline constexpr FrameDesign kTestPerceptronFrame{
    11115, 9750, {-15, 9015, 10680, 330}, {10665, 0, 330, 9030}, {10605, 8970, 405, 390}};
inline constexpr FrameDesign kProbeNetworkFrame{
    10770, 9495, {-15, 8760, 10365, 330}, {10335, 0, 330, 8775}, {10290, 8730, 375, 375}};
inline constexpr FrameDesign kSaveResultsFrame{
    10635, 9405, {0, 8670, 10185, 330}, {10185, 0, 330, 8670}, {10140, 8625, 390, 390}};
inline constexpr FrameDesign kPlotSSEdataFrame{
    10740, 9600, {0, 8865, 10305, 330}, {10290, 0, 330, 8865}, {10245, 8805, 390, 405}};
inline constexpr FrameDesign kGeneralizeFrame{
    10905, 9915, {-15, 9195, 10500, 330}, {10455, 0, 330, 9210}, {10425, 9150, 375, 375}};

} // namespace talverwick
