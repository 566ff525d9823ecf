#pragma once
// Fixtures run on a small cell grid (GridSize); setCanvas places the open document's
// canvas rectangle on it.
#include "document/Favels.h"
#include "support/GridSide.h"

namespace testsupport {

// Columns x0 .. x1 - 1 and rows y0 .. y1 - 1.
inline void setCanvas(int x0, int y0, int x1, int y1)
{
    DocData& doc = FavelApp::instance().getDocData();
    doc.x0 = x0;
    doc.y0 = y0;
    doc.x1 = x1;
    doc.y1 = y1;
}

} // namespace testsupport
