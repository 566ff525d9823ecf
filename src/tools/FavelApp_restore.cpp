// Returning to the stroke-start snapshot: tools that re-draw a preview at every
// drag start again from the cel and the floating cells as they were at the press.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "foundation/Loggin.h"

void FavelApp::restorePreviousState()
{
    ScopedBlock block("restorePreviousState");
    Cel* cel = getCurrentCel();
    const FavelCells cells = cel ? cel->favels() : nullptr;
    if (cells) {
        // A preview that moved the canvas's edges gives the settings back with them.
        const DocData& before = mUndo.previousDocData();
        if (before.x0 != mDocument.mDocData.x0 || before.x1 != mDocument.mDocData.x1 || before.y0 != mDocument.mDocData.y0 ||
            before.y1 != mDocument.mDocData.y1)
            mDocument.mDocData.updateTo(before);
        // Every row up to two past the canvas's last one.
        const int64_t count = std::min(int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT, int64_t(std::max(mDocument.mDocData.y1 + 2, 0)) * FAVEL_WIDTH);
        {
            ScopedBlock copy("CopyPreviousFavels");
            for (int64_t i = 0; i < count; ++i) {
                if (const std::optional<Favel> before = mUndo.previousFavel(i))
                    cells->set(i, before->hdata());
            }
        }
        ScopedBlock lines("CopyPreviousLines");
        if (Cel* shown = cel->resolve()) {
            shown->outlines = mUndo.previousOutlines();
            shown->outlines.updateOrderedList(false);
        }
    }
    if (mMoveBuffer.hasContent() || mUndo.previousMoveBuffer().hasContent())
        setMoveBuffer(mUndo.previousMoveBuffer());
    BasicDrawingTool* bdt = getCurrentToolAsBDT();
    if (bdt && bdt->mAction == BDT::Select)
        setSelectionArea(mUndo.previousSelection(), false);
}
