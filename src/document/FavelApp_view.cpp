// The application's view commands: pan and zoom with the redraws, caches and log
// events they touch, the mouse in canvas and layer space, and the canvas size.
#include "document/Favels.h"

#include "brush/BasicDrawingTool.h"
#include "document/Cel.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

using QMath::IVec2;
using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

float FavelApp::getPixelFactor() const { return mView.pixelFactor(); }

int FavelApp::getPixelZoom() const { return mView.pixelZoom(); }

void FavelApp::setWindowSize(int width, int height)
{
    mView.setWindowSize(width, height);
    // A zero move sends the present pan through setPan again, which applies the scroll bounds of
    // the new window size.
    pan(0, 0);
    // setPan drops the caches only when the pan changed, so a resize has to do it itself.
    mLowerCacheValid = mUpperCacheValid = false;
    mTick.turboPending = false;
    mTick.turboTime = 0.0f;
    postRedraw("Window sized changed", false);
}

Matrix FavelApp::getViewportTransform(bool usePixelScale) const { return mView.viewportTransform(usePixelScale); }

Vec3 FavelApp::getRawMousePos() const { return mView.windowToCanvas(mInput.rawMouse()); }

Vec3 FavelApp::getRawLocalMousePos() const
{
    Vec3 p = getRawMousePos();
    // The layer transform takes y with the opposite sign to the canvas, so y is negated before it
    // and again after it.
    p.y = -p.y;
    p = mCurrentLayerTransformInverse.xformPt(p);
    p.y = -p.y;
    return p;
}

Vec3 FavelApp::getMousePos()
{
    const Vec3 p = getRawMousePos();
    if (!mView.mouseSnapping())
        return p;
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer)
        return p;
    const int tool = mClickMode;
    const bool allow = drawer->allowMouseSnapping();
    if (allow && (tool == PAN || tool == GRID_PAINT || tool == GRID_ERASE))
        return p;
    // A drawer that does not allow snapping still snaps the line tool; the tests after this one
    // then apply to it as well.
    if (!allow && tool != LINE)
        return p;
    // Rectangle tools, such as the marquee, follow the pointer freely.
    if (auto* bdt = dynamic_cast<BasicDrawingTool*>(getActiveTool()); bdt && bdt->mScope == BDT::Rectangle)
        return p;
    if (tool == FRAMING || tool == GRADIENT || tool == NOISE)
        return p;
    if (tool == COLOR_DROP && mDropFinalColor)
        return p;
    return snapToFavel(p);
}

Vec3 FavelApp::snapToFavel(Vec3 p)
{
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer)
        return p;
    const int i = drawer->getFavelIndex(p);
    Cel* combined = i >= 0 ? getCombinedCel() : nullptr;
    // The index is checked against the grid before the cell is read, and the point comes back
    // unsnapped if there is no cell to snap to.
    if (i < 0 || !combined || !combined->favels() || int64_t(i) >= int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT)
        return p;
    const Favel f = combined->favels()->cell(i);
    Vec3 c = drawer->getPosForFavel(f.x, f.y);
    c.y = -c.y;
    return c;
}

IVec2 FavelApp::localToScreen(Vec3 p) const
{
    // The reverse path of getRawLocalMousePos, with the same change of sign around the transform.
    const Vec3 q = mCurrentLayerTransform.xformPt(Vec3(p.x, -p.y, p.z));
    return mView.canvasToWindow(Vec3(q.x, -q.y, q.z));
}

int FavelApp::unwrapIndex(IVec2 c, int tilingMode) const
{
    // Tiling counts only for mode 1; other values are looked up as untiled.
    return mDocument.mDocData.shownCell(c, tilingMode == 1, FAVEL_WIDTH).index;
}

void FavelApp::setTargetZoom(float zoom)
{
    if (!mView.setTargetZoom(zoom))
        return;
    char buf[64];
    // Logs the zoom read back from the view, which is the value in force and not necessarily the
    // one asked for.
    std::snprintf(buf, sizeof buf, "SetZoomLevel %.2f", double(mView.targetZoom()));
    mScripting.pushLogEvent(buf);
    mLowerCacheValid = mUpperCacheValid = false;
    pan(0, 0);
    postRedraw("Targe zoom changed", true);
}

void FavelApp::zoomIn()
{
    if (const std::optional<float> z = mView.zoomInStep())
        setTargetZoom(*z);
}

void FavelApp::zoomOut()
{
    if (const std::optional<float> z = mView.zoomOutStep())
        setTargetZoom(*z);
}

void FavelApp::zoomStandard()
{
    const float z = getDesiredExportZoom();
    // -1 is getDesiredExportZoom's answer for a document that sets no export size, and selects the
    // view's default.
    setTargetZoom(z == -1.0f ? mView.defaultZoom() : z);
}

float FavelApp::getDesiredExportZoom()
{
    // Pixel settings win over the export size, except in vector mode.
    if (mDocument.mDocData.pixelsPerCell != 0 && mDocument.mDocData.pixelScale != 0 && !mDocument.mDocData.vectorMode)
        return float(getPixelZoom());
    if (mDocument.mDocData.exportWidth != 0.0f && mDocument.mDocData.exportHeight != 0.0f && mDocument.mDocData.exportCropMode != 0) {
        const float width = getCroppedExportArea().z;
        // An export width of 1920 over a cropped area 480 wide gives a zoom of 4.
        if (width > 0.0f)
            return mDocument.mDocData.exportWidth / width;
    }
    return -1.0f;
}

float FavelApp::snapZoomForPixels(float zoom, float tolerance, float offset)
{
    return mView.snapZoomForPixels(zoom, tolerance, offset);
}

void FavelApp::mouseWheel(int dx, int dy)
{
    if (shiftDown()) {
        dx *= 4;
        dy *= 4;
    }
    // Option reverses the preference: with ScrollToZoom off the plain wheel pans and Option zooms,
    // and with it on the plain wheel zooms.
    if (optionDown() == Prefs::instance().ScrollToZoom) {
        if (commandDown())
            pan(float(dy), float(dx));
        else
            pan(float(dx), float(dy));
        return;
    }
    // Both directions add up to one count, held to 10 either way: a dy of 3 with Shift is 12 and
    // becomes 10.
    const int steps = int(std::clamp(float(dx + dy), -10.0f, 10.0f));
    const float z = mView.wheelZoom(steps);
    // Read before the zoom is set, because setTargetZoom can also move the pan and so the point
    // under the pointer.
    const Vec3 m = getMousePos();
    const float old = mView.targetZoom();
    setTargetZoom(z);
    // Keeps the canvas point under the pointer in place. Going from 2 to 4 gives 0.5, half the way
    // towards it; going from 4 to 2 gives -1, away from it.
    const Vec3 d = mView.panTowards(m, 1.0f - old / mView.targetZoom());
    pan(d.x, d.y);
}

void FavelApp::zoomTo(ZoomTarget target)
{
    FavelDrawer* drawer = getCurrentDrawer();
    const Vec3 tl = drawer ? drawer->getCanvasTopLeft() : Vec3();
    const Vec3 size = getCanvasSize();
    const Vec4 area = target == ZOOM_EXPORT_AREA ? getCroppedExportArea() : Vec4(tl.x, tl.y, size.x, size.y);
    const float left = area.x, top = area.y, width = area.z, height = area.w;
    // Written as a negated test so that a NaN size is refused along with zero and negative ones,
    // before the divisions below.
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    // The area takes up at most 90 percent of the window: 1000 wide and an area of 50 give 18.
    float zx = float(mView.windowWidth() * 0.9 / width);
    float zy = float(mView.windowHeight() * 0.9 / height);
    const bool pixelTarget = target == ZOOM_PIXELS && getPixelZoom() > 0;
    if (pixelTarget)
        zx = zy = float(getPixelZoom());
    float z = std::min(zy, zx);
    // Large zooms become whole numbers, for example 16.36 becomes 16.
    if (z > 15.0f)
        z = std::round(z);
    setTargetZoom(snapZoomForPixels(z, 0.1f, 0.0f));
    // Pans to the negated centre of the area. Its y grows upwards, so the centre lies half a
    // height below top. A pixel zoom keeps the pan it had.
    if (!pixelTarget)
        setPan(-(width * 0.5f + left), -(top - height * 0.5f));
    // Brings the scroll bars up to date, which setPan alone does not do.
    pan(0, 0);
    std::printf("zoomed all:  pan is %.2f, %.2f\n", double(mView.panX()), double(mView.panY()));
    postRedraw("ZoomAll", true);
    mView.fitWhenShown(target);
}

void FavelApp::windowShown()
{
    // Without a stored fit the view is left as it is.
    if (const std::optional<int> fit = mView.windowShown())
        zoomTo(ZoomTarget(*fit));
}

void FavelApp::pan(float dx, float dy)
{
    const Vec3 p = mView.panMovedBy(dx, dy);
    setPan(p.x, p.y);
    Util::updateScrollBars();
}

void FavelApp::setPan(float x, float y)
{
    // When the view reports no change, no redraw, log event or preview update follows, which keeps
    // the zero moves made elsewhere cheap.
    if (!mView.setPan(x, y, getScrollBounds()))
        return;
    postRedraw("Pan changed", true);
    mLowerCacheValid = mUpperCacheValid = false;
    mScripting.pushPanEvent(mView.panX(), mView.panY());
    updateToolActionPreview();
}

Vec4 FavelApp::getScrollBounds()
{
    FavelDrawer* drawer = getCurrentDrawer();
    return mView.scrollBounds(drawer ? drawer->getCanvasTopLeft() : Vec3(), getCanvasSize());
}

void FavelApp::centerViewOnlocation(Vec3 p, float blend)
{
    const Vec3 d = mView.panTowards(p, blend);
    pan(d.x, d.y);
}

Vec3 FavelApp::getCanvasSize()
{
    if (mDocument.mDocData.sizeInPixels == 1 && mDocument.mDocData.pixelsPerCell > 0) {
        // A scale of 0 or 1 divides by 1. With a pixelWidth of 1024, a scale of 2 and 16 pixels
        // per cell, the width is 512 / 16 = 32; the first division drops its remainder.
        const uint32_t d = mDocument.mDocData.pixelScale > 1 ? uint32_t(mDocument.mDocData.pixelScale) : 1u;
        const float ppc = float(mDocument.mDocData.pixelsPerCell);
        return Vec3(float(uint32_t(mDocument.mDocData.pixelWidth) / d) / ppc, float(uint32_t(mDocument.mDocData.pixelHeight) / d) / ppc,
                    0.0f);
    }
    FavelDrawer* drawer = getCurrentDrawer();
    // Falls back on the first drawer while none is current. With no drawers at all the size is
    // zero, which zoomTo and followCanvasAspect both test for.
    if (!drawer && !mDrawers.empty())
        drawer = mDrawers.front();
    return drawer ? drawer->_getCanvasSize() : Vec3();
}

void FavelApp::getIsometricAxes(Vec3& a, Vec3& b) const
{
    a = Vec3(1, 0, 0);
    b = Vec3(0, 1, 0);
}

void FavelApp::setFlipViewportH(bool on)
{
    mView.setFlipH(on);
    // The cached images were drawn in the old orientation, so they cannot be reused.
    mLowerCacheValid = mUpperCacheValid = false;
    postRedraw("Viewport Transform", true);
}

void FavelApp::setFlipViewportV(bool on)
{
    mView.setFlipV(on);
    mLowerCacheValid = mUpperCacheValid = false;
    postRedraw("Viewport Transform", true);
}

void FavelApp::setPixelOverviewMode(bool on)
{
    mView.setPixelOverview(on);
    mLowerCacheValid = mUpperCacheValid = false;
    postRedraw("Viewport Transform", true);
}
