// What a pixel tool touches at one input event: the weighted image pixels of its
// scope and, for the tools drawn on the stroke buffer, the stamps of gCurrentStroke.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Canvas y and pixel y run in opposite directions, so points from the mouse pass through here
// before localToPixelSlow.
Vec3 flipped(Vec3 p) { return Vec3(p.x, -p.y, p.z); }

float dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector comes back unchanged rather than divided by zero; pixelPolygonFrame can pass one
// when a side has no length yet.
Vec3 normalised(Vec3 v)
{
    const float l = v.length();
    return l != 0.0f ? v / l : v;
}

// The pixel rectangle's corners sorted per axis, so a drag in any direction covers the same pixels.
void sortCorners(Vec3& a, Vec3& b)
{
    if (a.x > b.x)
        std::swap(a.x, b.x);
    if (a.y > b.y)
        std::swap(a.y, b.y);
}

} // namespace

Vec3 PixelBrush::pixelOf(Vec3 canvas) { return localToPixelSlow(flipped(canvas)); }

// Select has its own all-layers setting; every other action goes by the fill's.
bool PixelBrush::samplesAllLayers() const
{
    const FavelApp& app = FavelApp::instance();
    return mAction == BDT::Select ? app.mSelectAllLayers : app.mFillAllLayers;
}

// A drag of at least 0.04 pixels replaces the configured tolerance with one that grows with the
// drag's length on screen: 100 canvas units at zoom 2 give 100 * 2 * 0.0025 = 0.5. Gradient and
// noise keep the setting, because their drag already supplies the two points that
// applyPixelGradient works between.
float PixelBrush::fillTolerance(Vec3 start, Vec3 current, Vec3 snapped) const
{
    FavelApp& app = FavelApp::instance();
    if (mAction == BDT::Gradient || mAction == BDT::Noise || (current - start).length() < 0.04f)
        return app.mFillTolerance;
    return (snapped - mDownPos).length() * app.view().zoom() * 0.0025f;
}

// Finds the centre and the two half-axes of the parallelogram that holds the shape, in image
// pixels. The outputs are filled in even when the answer is false: acquirePolygon still reads
// axisA and far to draw the first side of a two-axis shape.
bool PixelBrush::pixelPolygonFrame(Vec3 start, Vec3 current, Vec3& centre, Vec3& axisA, Vec3& axisB, Vec3* far)
{
    FavelApp& app = FavelApp::instance();
    Vec3 A(1, 0, 0), B(0, 1, 0);
    app.getIsometricAxes(A, B);
    A.y = -A.y;
    B.y = -B.y;
    const bool fromCentre = mScope == BDT::SimplePolygon && app.optionDown();
    Vec3 corner1, corner2;
    if (mScope == BDT::TwoAxisPolygon) {
        // mTwoAxis goes to localToPixelSlow without the flip that pixelOf applies. Sides are taken
        // as differences of converted points, so the transform's translation drops out.
        const Vec3 p0 = localToPixelSlow(mTwoAxis.corner);
        const Vec3 p1 = localToPixelSlow(mTwoAxis.corner + mTwoAxis.sideA);
        A = p1 - p0;
        B = localToPixelSlow(mTwoAxis.corner + mTwoAxis.sideA + mTwoAxis.sideB) - p1;
        corner1 = p0;
        corner2 = p0 + A + B;
    } else {
        // Drawn from the centre, the opposite corner is the mouse mirrored through the start:
        // start (10, 10) and mouse (14, 12) give corner1 (6, 8).
        corner2 = current;
        corner1 = fromCentre ? start * 2.0f - current : start;
    }
    const float la = A.length(), lb = B.length();
    const Vec3 a1 = normalised(A), b1 = normalised(B);
    // Without subpixel drawing the corners sit on whole pixels. The added 0.01 keeps a coordinate
    // that rounding left just short, such as 4.995, from dropping to 4.
    if (!currentBrush(true).subPixel) {
        corner1 = Vec3(std::floor(corner1.x + 0.01f), std::floor(corner1.y + 0.01f), 0.0f);
        corner2 = Vec3(std::floor(corner2.x + 0.01f), std::floor(corner2.y + 0.01f), 0.0f);
    }
    const Vec3 d = corner2 - corner1;
    // The sine of the angle between the unit axes. It comes near zero for parallel axes and is
    // zero when a side has no length; 1 then stands in, so the divisions below stay finite.
    float s = std::fabs(a1.x * b1.y - a1.y * b1.x);
    if (s < 0.1f)
        s = 1.0f;
    const float ab = dot3(a1, b1);
    // Splits the diagonal d along two axes that need not be perpendicular; ab removes the part
    // each axis shares with the other. The final halving gives half-axes: for perpendicular axes
    // (1, 0) and (0, 1), d = (8, 4) gives a = 4 and b = 2.
    float a = (dot3(d, a1) - ab * dot3(d, b1)) / (s * s) / 2.0f;
    float b = (dot3(d, b1) - ab * dot3(d, a1)) / (s * s) / 2.0f;
    centre = corner1 + a1 * a + b1 * b;
    // Shift evens out the two extents. The larger one wins, and each keeps its own sign so the
    // shape stays on the side dragged to. The centre then has to be worked out again from the
    // fixed corner, unless the drag started at the centre.
    if (mScope == BDT::SimplePolygon && app.shiftDown()) {
        if (std::fabs(b) > std::fabs(a))
            a = std::copysign(std::fabs(b), a);
        else
            b = std::copysign(std::fabs(a), b) / (lb != 0.0f ? la / lb : 1.0f);
        if (!fromCentre)
            centre = corner1 + a1 * a + b1 * b;
    }
    axisA = a1 * a;
    axisB = b1 * b;
    if (far)
        *far = corner2;
    // A two-axis shape counts only from stage 3 on and when half the product of its side lengths
    // reaches 1: sides of 1 by 1 pixel are refused, 2 by 1 accepted.
    return mScope != BDT::TwoAxisPolygon || (mTwoAxisStage >= 3 && la * lb / 2.0f >= 1.0f);
}

// Leaves its result in mLassoPixels and gCurrentStroke for execute to apply, so it has to run
// first.
void PixelBrush::acquire()
{
    ScopedBlock block("acquire");
    if (isFavelsSelector()) {
        BasicDrawingTool::acquire();
        return;
    }
    FavelApp& app = FavelApp::instance();
    if (!currentImage()) {
        Loggin::instance()(LOG_ECHO, "No image for the pixel brush to draw on!\n");
        return;
    }
    const Brush brush = currentBrush(true);
    const Vec3 previous = pixelOf(mLastPos);
    const Vec3 snapped = snapMouse(mSnappedMousePos);
    const Vec3 current = pixelOf(snapped);
    // Previewable shapes are rebuilt from the press point at each event; the others start at the
    // current pixel, and freehand joins on from mLastPos.
    const Vec3 start = isPreviewable() ? pixelOf(mDownPos) : current;
    const int sizeFrom = app.getModifiedBrushSize(0.0f), sizeTo = app.getModifiedBrushSize(1.0f);
    // Off only for a selection that doesn't remove; executeLassoTool works out its restrict flag
    // by the same rule.
    const bool clip = !(mAction == BDT::Select && mSelectionMode != BDT::Remove);
    gCurrentStroke.clear();
    const bool gpu = usingGPUBrushTool();
    // Stamps are never less than a pixel apart: a spacing of 0.1 at size 5 gives 0.5, raised to 1.
    // The test for fine uses the value before that limit.
    const float spacing = std::max(1.0f, brush.spacing * float(app.getBrushSize()));
    const bool fine = brush.subPixel || brush.spacing * float(app.getBrushSize()) > 1.0f;
    switch (mScope) {
    case BDT::Freehand: {
        const bool select = mAction == BDT::Select;
        // A freehand weight already carries the colour's opacity, which is why blendPixels sets
        // the colour's alpha to 1 for this scope; otherwise opacity would apply twice.
        const float w0 = select ? 1.0f : app.getModifiedColor(0.0f).w;
        const float w1 = select ? 1.0f : app.getModifiedColor(1.0f).w;
        getPixelsBetween(mLassoPixels, previous, current, sizeFrom, sizeTo, w0, w1, clip, gpu, RasterPattern());
        break;
    }
    case BDT::Line: acquireLine(start, current, brush, spacing, clip); break;
    case BDT::SimplePolygon:
    case BDT::TwoAxisPolygon: acquirePolygon(start, current, spacing, gpu && fine, clip); break;
    case BDT::DragLine:
        // With anything selected, the drag works on the selection; otherwise on the region filled
        // from the press point.
        if (app.hasFavelSelection() || hasPixelSelection()) {
            acquireSelected();
            break;
        }
        acquireFill(start, current, snapped, clip);
        break;
    case BDT::FillRegion: acquireFill(start, current, snapped, clip); break;
    case BDT::Rectangle: {
        // A press without movement covers nothing, not a single pixel.
        if (mDownPos.x == snapped.x && mDownPos.y == snapped.y && mDownPos.z == snapped.z) {
            mLassoPixels.clear();
            break;
        }
        const QMath::Vec4 r = getModifiedRectangle(mDownPos, snapped);
        // The flip of y swaps top and bottom, so the converted corners need sorting before they
        // bound a rectangle.
        Vec3 a = pixelOf(Vec3(r.x, r.y, 0)), b = pixelOf(Vec3(r.x + r.z, r.y + r.w, 0));
        sortCorners(a, b);
        mLassoPixels = getPixelsInRect(a, b, clip);
        break;
    }
    // The lasso's pixels are gathered in executeLassoTool, once its points are known.
    case BDT::Lasso: break;
    }
}

void PixelBrush::acquireLine(Vec3 start, Vec3 current, const Brush& brush, float spacing, bool clip)
{
    const bool gpu = usingGPUBrushTool();
    if (gpu && (spacing > 1.0f || brush.subPixel)) {
        mLassoPixels = getSubpixelsBetween(start, current, spacing);
    } else {
        // A line keeps one size and full weight along its length; opacity comes in later, from the
        // colour in blendPixels.
        const int size = FavelApp::instance().getModifiedBrushSize(1.0f);
        const RasterPattern pattern = FavelApp::instance().shiftDown() ? gLinePattern : RasterPattern();
        getPixelsBetween(mLassoPixels, start, current, size, size, 1.0f, 1.0f, clip, gpu, pattern);
    }
    // Emptied before the early return, so a line without pixels leaves no old targets behind.
    // Otherwise both ends are offered, at pixel centres (hence the 0.5); a one-pixel line gives
    // the same target twice.
    mNewSnapTargets.clear();
    if (mLassoPixels.empty())
        return;
    const PixelSharedInfo info = gatherSharedData();
    const int w = info.image->width, h = info.image->height;
    for (const SelectionPixel* p : {&mLassoPixels.front(), &mLassoPixels.back()}) {
        const Vec3 at(float(p->x) + 0.5f + float(info.minX), float(p->y) + 0.5f + float(info.minY), 0.0f);
        mNewSnapTargets.push_back(pixelToLocal(at, w, h, info.imageTransform));
    }
}

void PixelBrush::acquirePolygon(Vec3 start, Vec3 current, float spacing, bool stamped, bool clip)
{
    Vec3 centre, axisA, axisB, end;
    if (pixelPolygonFrame(start, current, centre, axisA, axisB, &end)) {
        // Fewer than three sides can't form a polygon, so all such counts are passed on as 0.
        const int sides = mPolygonSides >= 3 ? mPolygonSides : 0;
        mLassoPixels = stamped ? getSubpixelPolygon(centre, axisA, axisB, sides, spacing)
                               : getPixelPerfectPolygon(centre, axisA, axisB, sides, polyShapesAreFilled());
        return;
    }
    mLassoPixels.clear();
    // At stage 1 only the first side is shown. axisA is half of it, so stepping back twice axisA
    // from the far corner finds its beginning.
    if (mTwoAxisStage != 1)
        return;
    // The first side while its far corner is placed.
    const Vec3 from = end - axisA * 2.0f;
    mLassoPixels = stamped ? getSubpixelsBetween(from, end, spacing)
                           : getPixelsBetween(from, end, 1, 1, 1.0f, 1.0f, clip, usingGPUBrushTool(), RasterPattern());
}

void PixelBrush::acquireSelected()
{
    FavelApp& app = FavelApp::instance();
    mLassoPixels.clear();
    // Selected favels take precedence over selected pixels and count at full weight.
    if (app.hasFavelSelection()) {
        for (IVec2 p : pixelsInFavelSelection())
            mLassoPixels.push_back(SelectionPixel{int16_t(p.x), int16_t(p.y), 1.0f});
        return;
    }
    const PixelSharedInfo info = gatherSharedData();
    // pixelSelection is stored relative to the area's corner, and selectPixels subtracts minX and
    // minY when it writes there. Adding them returns to image pixels: a stored x of 5 with minX -3
    // is image pixel 2.
    for (const SelectionPixel& s : pixelSelection)
        mLassoPixels.push_back(SelectionPixel{int16_t(s.x + info.minX), int16_t(s.y + info.minY), s.weight});
}

void PixelBrush::acquireFill(Vec3 start, Vec3 current, Vec3 snapped, bool clip)
{
    FavelApp& app = FavelApp::instance();
    const PixelSharedInfo info = gatherSharedData();
    const int sx = int(start.x), sy = int(start.y);
    // A start outside the area, whose max edges are inclusive, empties the list so that the
    // previous event's pixels aren't applied again.
    if (sx < info.minX || sx > info.maxX || sy < info.minY || sy > info.maxY) {
        mLassoPixels.clear();
        return;
    }
    const float tolerance = fillTolerance(start, current, snapped);
    const bool selecting = app.usingSelectionTool();
    const bool composite = samplesAllLayers();
    const bool contiguous = selecting ? app.mSelectContiguous : app.mFillContiguous;
    // The seed stays at the press point, so dragging changes the tolerance and not the place the
    // fill grows from.
    const Vec3 seed = pixelOf(mDownPos);
    if (composite)
        mLassoPixels = contiguous ? getCompositeFloodFillPixels(seed, tolerance, clip)
                                  : getCompositePixelsWithColor(seed, tolerance, clip);
    else if (contiguous)
        getFloodFillPixels(seed, tolerance, clip);
    else
        getPixelsWithSameColor(seed, tolerance, clip);
}
