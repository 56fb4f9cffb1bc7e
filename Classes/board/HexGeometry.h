#pragma once
// Board cell to screen position. The board is a grid of flat-topped hexagons, 7 columns by 8
// rows; odd columns sit half a row lower than even ones. Column 0 is centred 100 s0 from the left
// edge and row 0 of the even columns 135 points below the top (that 135 is not scaled), with
// s0 = visible width / 760 and s = s0 x content scale factor. The visible origin is not added.
//
// Results are in the board's own coordinates, which are world design points while the board
// sits at the origin of an unscaled layer (as in the game scene).

struct HexScreen {
    float visibleWidth = 768.f;  // points
    float contentScale = 1.f;
    float winHeight = 1024.f;    // the window height in pixels the rows count down from
};

// The pure computation, for any screen. col mod 2 is the signed remainder (-1 for negative odd
// columns), so column -1 sits half a row higher, not lower.
void hexCellCentre(const HexScreen& screen, int col, int row, float* x, float* y);

// The current screen as the Director reports it.
HexScreen currentHexScreen();

// Centre of cell (col, row) on the current screen.
void convertHexCoordToSS(int col, int row, float* x, float* y);
