#pragma once
// The result view's rules that need no window: where the grid and its panels stand on a
// screen of a given size, the page step, and the record-number caption.

#include <QRectF>
#include <QString>

// Where the view lays itself out, in twips of the screen.
struct View_Layout {
    QRectF grid;         // DataGrid1
    QRectF frame;        // Framedistri, to the left of the grid
    double closeTop = 0; // Close_view's top inside Framedistri
    QRectF finder;       // Fnd, to the right of the grid with its bottom on the grid's bottom
};

// The grid is 10000 twips wide but centred as if it were 9500, so it sits 250 twips right of
// the middle; the grid and its side panel take eight tenths of the screen's height.
// `logoLeft` is where the logo, its banner and the label sliding under it begin at the right
// of the screen: on a screen too narrow for both (below about 1520 pixels) the grid and its
// side panel move left until the grid ends Logo_Clearance before it, as far as the side panel
// stays on the screen.
inline constexpr double Logo_Clearance = 120;
View_Layout Result_View_Layout(double screenWidth, double screenHeight, double frameWidth, double closeHeight,
                               double finderWidth, double finderHeight, double logoLeft);

// Rows one press of the page buttons moves: 19 with the small font, 17 otherwise.
int Page_Step(bool smallFont);

// The caption of the data control: Str(n) padded so that positions 1 to 999 line up in four
// characters (two blanks before -9 < n < 10, one before 10..99, none otherwise).
QString Pad_Record_No(double n);
