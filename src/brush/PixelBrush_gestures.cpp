// The pixel tools' own side of the basic drawing tool's gestures: hovering over the
// selection, the lasso's pixels, the combine mode and the arrow keys. The shapes'
// clicks and the lasso's points are the basic drawing tool's.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "geometry/FavelDrawer.h"

#include <cmath>

using QMath::IVec2;
using QMath::Vec3;

// Tests the pixel selection first and the favel selection after it, so either kind can answer. In
// the lookup any weight above zero counts, even one below selection_threshold.
bool PixelBrush::isOverSelection(Vec3 pos)
{
    FavelApp& app = FavelApp::instance();
    // Only the pixel lookup takes the flipped point; the drawer below is given pos as it came.
    const Vec3 canvas(pos.x, -pos.y, pos.z);
    const PixelSharedInfo info = gatherSharedData();
    if (info.image && !pixelSelectionLookup.empty()) {
        const IVec2 p = localToPixel(canvas, info.image->width, info.image->height, info.inverseTransform) -
            IVec2(info.minX, info.minY);
        // While pixels float in the move buffer, the point is shifted back by the buffer's offset,
        // so the hit follows them to where they were moved. The lookup isn't consulted then.
        if (hasMoveBuffer()) {
            if (floatsAt(p.x - moveBuffer.offset.x, p.y - moveBuffer.offset.y))
                return true;
        } else if (p.x >= 0 && p.y >= 0 && p.x < info.width && p.y < info.height &&
                   pixelSelectionLookup[size_t(int64_t(p.y) * info.width + p.x)] != 0.0f) {
            return true;
        }
    }
    FavelDrawer* drawer = app.getCurrentDrawer();
    if (!drawer || !app.hasFavelSelection())
        return false;
    const IVec2 cell = drawer->indexAtPos(pos);
    return app.favelIsSelected(cell.x, cell.y);
}

void PixelBrush::followHover(Vec3 to) { hoverSelection(isOverSelection(to)); }

void PixelBrush::updateSelectionMode()
{
    // Either kind of selection counts as something to combine with.
    combineModeFromKeys(hasPixelSelection() || FavelApp::instance().hasFavelSelection());
}

void PixelBrush::executeLassoTool()
{
    if (isFavelsSelector()) {
        BasicDrawingTool::executeLassoTool();
        return;
    }
    FavelApp& app = FavelApp::instance();
    // Lives until the method returns, so it spans both the deselect and the execute below.
    UndoLinker link(app, "Select", false);
    bool restrict = mAction != BDT::Select;
    if (mAction == BDT::Select) {
        if (mSelectionMode == BDT::Replace)
            app.selectNone(false);
        restrict = mSelectionMode == BDT::Remove;
    }
    const PixelSharedInfo info = gatherSharedData();
    std::vector<Vec3> points;
    if (info.image) {
        points.reserve(mLassoPoints.size());
        for (const Vec3& p : mLassoPoints) {
            const Vec3 q = info.inverseTransform.xformPt(p);
            // The inverse transform gives fractions of the image with y upwards, while pixel rows
            // count down: q.y = 0.75 on an image 100 high becomes row 25. Without an image the
            // list stays empty.
            points.push_back(Vec3(float(info.image->width) * q.x, float(info.image->height) * (1.0f - q.y), q.z));
        }
    }
    mLassoPixels = getPixelsInLasso(points, restrict);
    // A lasso is applied in one go, so it always executes as the start of a stroke.
    execute(true);
    updateSelectionLookup();
    mLassoPoints.clear();
}

// Arrow keys adjust an unfinished two-axis shape if there is one; otherwise Shift hands them to
// ToolBase, and plain arrows move the selection.
void PixelBrush::nudge(IVec2 delta)
{
    FavelApp& app = FavelApp::instance();
    const bool shift = app.shiftDown();
    if (mScope == BDT::TwoAxisPolygon && mDoingStroke) {
        const PixelSharedInfo info = gatherSharedData();
        if (!info.image)
            return;
        const int w = info.image->width, h = info.image->height;
        // The difference of two converted points is the size of one pixel in local units, free of
        // the transform's translation.
        const Vec3 step = pixelToLocal(Vec3(1, 1, 0), w, h, info.imageTransform) -
            pixelToLocal(Vec3(0, 0, 0), w, h, info.imageTransform);
        const TwoAxisState before = mTwoAxis;
        TwoAxisState& s = mTwoAxis;
        if (!shift) {
            s.corner.x += float(delta.x) * step.x;
            // Moving the corner alone shifts the whole shape, since the sides are stored relative
            // to it.
            s.corner.y -= float(delta.y) * step.y;
        } else if (s.sideA.length() > 0.0f && s.sideB.length() > 0.0f) {
            // Both sides need a length here, as they are normalised to give the directions they
            // grow in.
            Vec3 a1 = s.sideA, a2 = s.sideB;
            a1.normalize();
            a2.normalize();
            const bool acrossFirst = std::fabs(s.sideA.x) > std::fabs(s.sideA.y);
            const Vec3 growA = a1 * (float(acrossFirst ? delta.y : delta.x) * step.x);
            const Vec3 growB = a2 * (float(acrossFirst ? delta.x : delta.y) * step.x);
            s.sideA += growA;
            s.sideB += growB;
            // The corner retreats by half the growth, which keeps the centre in place: a side 2
            // units longer moves it back by 1.
            s.corner -= (growA + growB) * 0.5f;
        }
        // A run of nudges shares one undo entry, holding the state before the first of them.
        if (mTwoAxisUndo.empty() || !mTwoAxisUndo.back().nudge)
            mTwoAxisUndo.push_back({before, false, true});
        updatePreviewablePreview();
        return;
    }
    if (shift) {
        ToolBase::nudge(delta);
        return;
    }
    // Without floating pixels or a selection of either kind there is nothing to move.
    if (!hasMoveBuffer() && !hasPixelSelection() && !app.hasFavelSelection())
        return;
    moveSelection(IVec2(delta.x, -delta.y), true, false);
}
