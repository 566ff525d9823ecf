#pragma once
// The document the program tests hand the program: made in this process, which keeps
// its view so that the tests can tell where the program will show a cell.
#include "support/CanvasScreen.h"

#include <initializer_list>

class FavelApp;

namespace testsupport {

// A cell of the document and the colour it is painted.
struct PaintedCell {
    int x, y;
    Colour colour;
};

// Starts the application in this process on a 16 x 12 transparent canvas without glow at
// zoom pixels per unit, the canvas's centre in the middle of the view, the cells painted
// opaque. The test adjusts what else it needs and saves it.
FavelApp& setUpProgramDocument(int zoom, std::initializer_list<PaintedCell> cells);

} // namespace testsupport
