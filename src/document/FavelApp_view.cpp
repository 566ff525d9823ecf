// The view's pan and zoom, the zoom table steps, and the mapping from window pixels
// to canvas and layer space.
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

using QMath::IVec2;
using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

namespace {

Matrix translation(float x, float y)
{
    Matrix m;
    m[12] = x;
    m[13] = y;
    return m;
}

Matrix scaling(float x, float y)
{
    Matrix m;
    m[0] = x;
    m[5] = y;
    return m;
}

// Steps above 100 that are not whole hundreds are too fine for the zoom keys.
bool skippedStep(float v) { return v > 100.0f && std::fmod(v, 100.0f) != 0.0f; }

std::string format(const char* fmt, double a, double b)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

} // namespace

float FavelApp::getPixelFactor() const
{
    if (mDocData.vectorMode)
        return 1.0f;
    const double s = double(mDocData.pixelsPerCell) * 0.01 * double(mDocData.pixelScale);
    return s == 0.0 ? 1.0f : float(s);
}

int FavelApp::getPixelZoom() const { return int(mDocData.pixelsPerCell) * int(mDocData.pixelScale); }

void FavelApp::setWindowSize(int width, int height)
{
    mWindowWidth = width / 2 * 2;
    mWindowHeight = height / 2 * 2;
    pan(0, 0);
    mLowerCacheValid = mUpperCacheValid = false;
    mTick.turboPending = false;
    mTick.turboTime = 0.0f;
    postRedraw("Window sized changed", false);
}

Matrix FavelApp::getViewportTransform(bool usePixelScale) const
{
    const float fh = mFlipH ? 1.0f : 0.0f;
    const float fv = mFlipV ? 1.0f : 0.0f;
    const float px = mDocData.viewPanX;
    const float py = mDocData.viewPanY;
    const float a = fh * px;
    const float b = fv * py;
    float k = 1.0f;
    if (mPixelOverview && getPixelZoom() > 0 && usePixelScale && mTick.targetZoom != 0.0f)
        k = float(getPixelZoom()) / mTick.targetZoom;
    Matrix m;
    m = m * translation(-a, -b);
    m = m * scaling(1.0f - 2.0f * fh, 1.0f - 2.0f * fv);
    m = m * translation(a, b);
    m = m * translation(-px, -py);
    m = m * scaling(k, k);
    m = m * translation(px, py);
    return m;
}

Vec3 FavelApp::getRawMousePos() const
{
    const double w = mWindowWidth;
    const double h = mWindowHeight;
    const double zoom = mDocData.zoom;
    const float mx = std::clamp(mMousePos.x, 0.0f, float(w));
    const float my = float(h) - std::clamp(mMousePos.y, 0.0f, float(h));
    const float px = float(double(mx) / zoom - w * 0.5 / zoom) - mDocData.viewPanX;
    const float py = float(double(my) / zoom - h * 0.5 / zoom) + mDocData.viewPanY;
    Vec3 p = getViewportTransform(true).inverse().xformPt(Vec3(px, -py, 0.0f));
    p.y = -p.y;
    return p;
}

Vec3 FavelApp::getRawLocalMousePos() const
{
    Vec3 p = getRawMousePos();
    p.y = -p.y;
    p = mCurrentLayerTransformInverse.xformPt(p);
    p.y = -p.y;
    return p;
}

Vec3 FavelApp::getMousePos()
{
    const Vec3 p = getRawMousePos();
    if (!mMouseSnapping)
        return p;
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer)
        return p;
    const int tool = mCurrentToolSlot;
    const bool allow = drawer->allowMouseSnapping();
    if (allow && (tool == PAN || tool == GRID_PAINT || tool == GRID_ERASE))
        return p;
    if (!allow && tool != LINE)
        return p;
    if (auto* bdt = dynamic_cast<BasicDrawingTool*>(getActiveTool()); bdt && bdt->mScope == BDT::Rectangle)
        return p;
    if (tool == FRAMING || tool == GRADIENT || tool == NOISE)
        return p;
    if (tool == COLOR_DROP && mWYSIWYGColorDrop)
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
    if (i < 0 || !combined || !combined->favels() || int64_t(i) >= int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT)
        return p;
    const Favel f = combined->favels()->cell(i);
    Vec3 c = drawer->getPosForFavel(f.x, f.y);
    c.y = -c.y;
    return c;
}

IVec2 FavelApp::localToScreen(Vec3 p) const
{
    const Vec3 q = mCurrentLayerTransform.xformPt(Vec3(p.x, -p.y, p.z));
    const float zoom = mDocData.zoom;
    const int hw = mWindowWidth / 2;
    const int hh = mWindowHeight / 2;
    return IVec2(int(float(hw) + (q.x + mDocData.viewPanX) * zoom),
                 int(float(mWindowHeight) - (-q.y - mDocData.viewPanY) * zoom - float(hh)));
}

int FavelApp::unwrapIndex(IVec2 c, int tilingMode) const
{
    const int x0 = mDocData.x0, x1 = mDocData.x1, y0 = mDocData.y0, y1 = mDocData.y1;
    if (c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1)
        return c.x + c.y * FAVEL_WIDTH;
    if (tilingMode != 1)
        return -1;
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w <= 0 || h <= 0)
        return -1;
    const int x = x0 + ((c.x - x0) % w + w) % w;
    const int y = y0 + ((c.y - y0) % h + h) % h;
    return x + y * FAVEL_WIDTH;
}

void FavelApp::setTargetZoom(float zoom)
{
    const float z = float(std::max(double(zoom), 0.5));
    const float s = getPixelFactor();
    float t = std::min(5000.0f * s, std::max(1.0f * s, z));
    if (t > 15.0f)
        t = std::round(t);
    if (t == mTick.targetZoom)
        return;
    mTick.targetZoom = t;
    char buf[64];
    std::snprintf(buf, sizeof buf, "SetZoomLevel %.2f", double(t));
    mScripting.pushLogEvent(buf);
    mLowerCacheValid = mUpperCacheValid = false;
    pan(0, 0);
    postRedraw("Targe zoom changed", true);
}

void FavelApp::zoomIn()
{
    const float s = getPixelFactor();
    for (auto it = mZoomLevels.rbegin(); it != mZoomLevels.rend(); ++it) {
        if (skippedStep(*it))
            continue;
        const float z = *it * s;
        const float r = z >= 15.0f ? std::round(z) : z;
        if (r * 0.999f > mTick.targetZoom) {
            setTargetZoom(z);
            return;
        }
    }
}

void FavelApp::zoomOut()
{
    const float s = getPixelFactor();
    for (float v : mZoomLevels) {
        if (skippedStep(v))
            continue;
        const float z = v * s;
        const float r = z >= 15.0f ? std::round(z) : z;
        if (r >= 0.5f && mTick.targetZoom > r * 1.001f) {
            setTargetZoom(z);
            return;
        }
    }
}

void FavelApp::zoomStandard()
{
    const float z = getDesiredExportZoom();
    if (z == -1.0f)
        setTargetZoom(mZoomLevels.size() > size_t(kDefaultZoomLevel) ? mZoomLevels[kDefaultZoomLevel] : 25.0f);
    else
        setTargetZoom(z);
}

float FavelApp::getDesiredExportZoom()
{
    if (mDocData.pixelsPerCell != 0 && mDocData.pixelScale != 0 && !mDocData.vectorMode)
        return float(getPixelZoom());
    if (mDocData.exportWidth != 0.0f && mDocData.exportHeight != 0.0f && mDocData.exportCropMode != 0) {
        const float width = getCroppedExportArea().z;
        if (width > 0.0f)
            return mDocData.exportWidth / width;
    }
    return -1.0f;
}

float FavelApp::snapZoomForPixels(float zoom, float tolerance, float offset)
{
    if (zoom == 0.0f) {
        Util::debuggerBreak("Zero zoom!");
        return 0.0f;
    }
    const int p = getPixelZoom();
    if (mDocData.vectorMode || p <= 0)
        return zoom;
    const float h = zoom + offset;
    const float r1 = float(p) * std::floor(h / float(p) + 0.5f);
    if (tolerance > std::fabs(r1 - h) / h)
        return r1;
    const float ppc = float(mDocData.pixelsPerCell);
    const float r2 = ppc * std::floor(h / ppc + 0.5f);
    if (tolerance > std::fabs(r2 - h) / h)
        return r2;
    return h - offset;
}

void FavelApp::mouseWheel(int dx, int dy)
{
    if (mShiftDown) {
        dx *= 4;
        dy *= 4;
    }
    if (mOptionDown == Prefs::instance().ScrollToZoom) {
        if (mControlDown)
            pan(float(dy), float(dx));
        else
            pan(float(dx), float(dy));
        return;
    }
    const int steps = int(std::clamp(float(dx + dy), -10.0f, 10.0f));
    const float t = mTick.targetZoom;
    float z = float(t * (float(steps) * -0.025f + 1.0f));
    const float tolerance = float(std::fabs(z - t) / z * 0.9f);
    float offset = float(z * tolerance * 0.4f);
    if (steps > 0)
        offset = -offset;
    z = snapZoomForPixels(z, tolerance, offset);
    const Vec3 m = getMousePos();
    const float old = mTick.targetZoom;
    setTargetZoom(z);
    const float r = 1.0f - old / mTick.targetZoom;
    const float zoom = mDocData.zoom;
    pan(-(mDocData.viewPanX + m.x) * zoom * r, (m.y - mDocData.viewPanY) * zoom * r);
}

void FavelApp::zoomTo(ZoomTarget target)
{
    FavelDrawer* drawer = getCurrentDrawer();
    const Vec3 tl = drawer ? drawer->getCanvasTopLeft() : Vec3();
    const Vec3 size = getCanvasSize();
    const Vec4 area = target == ZOOM_EXPORT_AREA ? getCroppedExportArea() : Vec4(tl.x, tl.y, size.x, size.y);
    const float left = area.x, top = area.y, width = area.z, height = area.w;
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    float zx = float(mWindowWidth * 0.9 / width);
    float zy = float(mWindowHeight * 0.9 / height);
    const bool pixelTarget = target == ZOOM_PIXELS && getPixelZoom() > 0;
    if (pixelTarget)
        zx = zy = float(getPixelZoom());
    float z = std::min(zy, zx);
    if (z > 15.0f)
        z = std::round(z);
    setTargetZoom(snapZoomForPixels(z, 0.1f, 0.0f));
    if (!pixelTarget)
        setPan(-(width * 0.5f + left), -(top - height * 0.5f));
    pan(0, 0);
    std::printf("zoomed all:  pan is %.2f, %.2f\n", double(mDocData.viewPanX), double(mDocData.viewPanY));
    postRedraw("ZoomAll", true);
}

void FavelApp::pan(float dx, float dy)
{
    const float zoom = mDocData.zoom;
    float x = mDocData.viewPanX + dx / zoom;
    float y = mDocData.viewPanY + dy / zoom;
    const float ppc = float(mDocData.pixelsPerCell);
    if (ppc >= zoom && ppc > 0.0f) {
        x = std::floor(x * ppc) / ppc;
        y = std::floor(y * ppc) / ppc;
    }
    setPan(x, y);
    Util::updateScrollBars();
}

void FavelApp::setPan(float x, float y)
{
    const Vec4 b = getScrollBounds();
    float nx = std::max(b.x, std::min(b.z, x));
    float ny = std::max(b.y, std::min(b.w, y));
    if (nx == mDocData.viewPanX && ny == mDocData.viewPanY)
        return;
    if (std::isnan(nx) || std::isnan(ny) || std::isnan(x) || std::isnan(y)) {
        Loggin::instance()(8, "Fixing nan pan!\n");
        nx = 0.5f * b.x + 0.5f * b.z;
        ny = 0.5f * b.y + 0.5f * b.w;
    }
    postRedraw("Pan changed", true);
    mDocData.viewPanX = nx;
    mDocData.viewPanY = ny;
    mLowerCacheValid = mUpperCacheValid = false;
    mScripting.pushLogEvent(format("SetPan %.2f %.2f", double(nx), double(ny)));
    updateToolActionPreview();
}

Vec4 FavelApp::getScrollBounds()
{
    if (mDocData.zoom != mTick.targetZoom)
        mDocData.zoom = mTick.targetZoom;
    FavelDrawer* drawer = getCurrentDrawer();
    const Vec3 tl = drawer ? drawer->getCanvasTopLeft() : Vec3();
    const Vec3 size = getCanvasSize();
    const float zoom = mDocData.zoom;
    const float ww = float(float(mWindowWidth) / zoom);
    const float wh = float(float(mWindowHeight) / zoom);
    float minX = -(tl.x + size.x + 0.4f * ww), maxX = 0.4f * ww - tl.x;
    float minY = -(tl.y + 0.4f * wh), maxY = size.y - tl.y + 0.4f * wh;
    if (size.x + 0.8f * ww <= 0.2f) {
        const float c = 0.5f * (minX + maxX);
        minX = c - 0.1f;
        maxX = c + 0.1f;
    }
    if (size.y + 0.8f * wh <= 0.2f) {
        const float c = 0.5f * (minY + maxY);
        minY = c - 0.1f;
        maxY = c + 0.1f;
    }
    return Vec4(minX, minY, maxX, maxY);
}

void FavelApp::centerViewOnlocation(Vec3 p, float blend)
{
    const float zoom = mDocData.zoom;
    pan(-(mDocData.viewPanX + p.x) * zoom * blend, (p.y - mDocData.viewPanY) * zoom * blend);
}

Vec3 FavelApp::getCanvasSize()
{
    if (mDocData.sizeInPixels == 1 && mDocData.pixelsPerCell > 0) {
        const uint32_t d = mDocData.pixelScale > 1 ? uint32_t(mDocData.pixelScale) : 1u;
        const float ppc = float(mDocData.pixelsPerCell);
        return Vec3(float(uint32_t(mDocData.pixelWidth) / d) / ppc, float(uint32_t(mDocData.pixelHeight) / d) / ppc,
                    0.0f);
    }
    FavelDrawer* drawer = getCurrentDrawer();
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
    mFlipH = on;
    mLowerCacheValid = mUpperCacheValid = false;
    postRedraw("Viewport Transform", true);
}

void FavelApp::setFlipViewportV(bool on)
{
    mFlipV = on;
    mLowerCacheValid = mUpperCacheValid = false;
    postRedraw("Viewport Transform", true);
}

void FavelApp::setPixelOverviewMode(bool on)
{
    mPixelOverview = on;
    mLowerCacheValid = mUpperCacheValid = false;
    postRedraw("Viewport Transform", true);
}
