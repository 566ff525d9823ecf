// The application's side of the outline tool: its mode, and the selection's outline
// and fill, which go through the tool while Grid Paint or Grid Erase is in use.
#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "tools/OutlineTool.h"

void FavelApp::setGridToolMode(GridToolMode mode) { mGridToolMode = mode; }

void FavelApp::selectionOutline()
{
    if (!getCurrentOutlineData())
        return;
    dropMoveBuffer();
    // The tool opens the stroke itself, with its interrupts held off: one undo step.
    if (auto* tool = dynamic_cast<OutlineTool*>(getOutlineTool()))
        tool->outlineSelection();
}

void FavelApp::fillSelection()
{
    ScopedBlock block("fillSelection");
    if (mClickMode == GRID_PAINT || mClickMode == GRID_ERASE) {
        selectionOutline();
    } else if (imageCelSelected()) {
        const QMath::Vec4 c = mForegroundColor;
        PixelBrush::fillSelection(QMath::Vec4(c.x, c.y, c.z, 1.0f));
    } else {
        const DocData& doc = mDocument.mDocData;
        std::vector<ZizIndex> cells;
        cells.reserve(size_t(doc.canvasWidth()) * size_t(doc.canvasHeight()));
        for (int x = doc.x0; x < doc.x1; ++x)
            for (int y = doc.y0; y < doc.y1; ++y)
                cells.emplace_back(x + y * FAVEL_WIDTH);
        const int mode = mClickMode;
        mClickMode = FILL;
        modifyFavels(cells, true);
        mClickMode = mode;
    }
    if (Cel* cel = getCurrentCel())
        cel->dirtyCache();
    finishStroke();
}
