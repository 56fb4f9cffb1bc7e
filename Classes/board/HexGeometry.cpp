/*
 * Readings from the Director are gathered into a HexScreen first and the arithmetic works on that
 * alone, so equal screens give equal positions.
 */
#include "HexGeometry.h"

#include "engine/director/Director.h"

void hexCellCentre(const HexScreen& screen, int col, int row, float* x, float* y) {
    float s0 = screen.visibleWidth / 760.f;
    float offset = s0 * 100.f;
    float s = s0 * screen.contentScale;
    // At width 760, content scale 1 and height 1024, cell (1, 2) gives x = 94.5 + 100 = 194.5 and
    // y = 1024 - (216 + 54 + 135) = 619.
    float px = static_cast<float>(col) * (s * 63.f) * 1.5f + offset;
    float py = screen.winHeight - (static_cast<float>(row) * (s * 108.f) +
                                   static_cast<float>(col % 2) * (s * 108.f) / 2.f + 135.f);
    // Either result may be skipped by passing null.
    if (x) *x = px;
    if (y) *y = py;
}

HexScreen currentHexScreen() {
    auto* director = rv::Director::getInstance();
    HexScreen screen;
    screen.visibleWidth = director->getVisibleSize().width;
    screen.contentScale = director->getContentScaleFactor();
    screen.winHeight = director->getWinSizeInPixels().height;
    return screen;
}

void convertHexCoordToSS(int col, int row, float* x, float* y) {
    hexCellCentre(currentHexScreen(), col, row, x, y);
}
