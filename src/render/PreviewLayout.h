#pragma once
// The size, zoom and centre of a preview that fits an area of the canvas into a
// square of a given edge length.
#include "document/RenderData.h"

namespace PreviewLayout {
// An area of width by height canvas units in an edge-by-edge square: with square
// set, the area fills the square and is cut on its longer side, centred;
// otherwise the whole area fits inside at its own aspect. The pan values are the
// centre as fractions of the output (0.5, 0.5 centres it), the form
// FavelApp::drawToBuffer reads when it does not keep the view. No side is below 1.
RenderData fit(int edge, float width, float height, bool square);
} // namespace PreviewLayout
