// The view's window, zoom table and steps, pan limits and the mapping between
// window pixels and canvas space.
#include "document/ViewState.h"

#include "foundation/AffineMatrix.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

using QMath::IVec2;
using QMath::Matrix;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// Must stay in descending order: the key steps take the first match from either end as the nearest
// level. Entry kDefaultZoomLevel is 25.
const float kZoomLevels[] = {5000, 3000, 2000, 1500, 1000, 600, 400, 300, 200, 150, 100, 50, 40,
                             30,   25,   20,   16,   12,   10,  8,   6,   4.5, 3,   2,   1};

// The share of the remaining gap closed per unit of dt: a dt of 0.05 closes 30% of it.
constexpr float kZoomEaseRate = 6.0f;

// Steps above 100 that are not whole hundreds are too fine for the zoom keys.
bool skippedStep(float v) { return v > 100.0f && std::fmod(v, 100.0f) != 0.0f; }

// A table zoom as the target keeps it: whole numbers from 15 up.
float keptZoom(float z) { return z >= 15.0f ? std::round(z) : z; }

} // namespace

void ViewState::setWindowSize(int width, int height)
{
    // 1001 becomes 1000, so that half the window is a whole number of pixels in canvasToWindow().
    mWindowWidth = width / 2 * 2;
    mWindowHeight = height / 2 * 2;
}

bool ViewState::inWindow(Vec3 p) const
{
    return p.x >= 0.0f && p.x <= float(mWindowWidth) && p.y >= 0.0f && p.y <= float(mWindowHeight);
}

void ViewState::useStandardZoomLevels()
{
    mZoomLevels.assign(std::begin(kZoomLevels), std::end(kZoomLevels));
    mTargetZoom = mZoomLevels[kDefaultZoomLevel];
}

float ViewState::defaultZoom() const
{
    return mZoomLevels.size() > size_t(kDefaultZoomLevel) ? mZoomLevels[kDefaultZoomLevel] : 25.0f;
}

bool ViewState::setTargetZoom(float zoom)
{
    const float z = float(std::max(double(zoom), 0.5));
    const float s = pixelFactor();
    // With a pixel factor of 0.16 the target stays between 0.5 and 800; the lower end is then the
    // floor of 0.5 above, not the factor.
    float t = std::min(5000.0f * s, std::max(1.0f * s, z));
    if (t > 15.0f)
        t = std::round(t);
    if (t == mTargetZoom)
        return false;
    mTargetZoom = t;
    return true;
}

void ViewState::setZoomLevel(float zoom)
{
    // Before a table is set, the standard one lends its range of 1 to 5000 without being stored.
    const bool standard = mZoomLevels.empty();
    const float* first = standard ? std::begin(kZoomLevels) : mZoomLevels.data();
    const float* last = standard ? std::end(kZoomLevels) : mZoomLevels.data() + mZoomLevels.size();
    const auto [smallest, largest] = std::minmax_element(first, last);
    mTargetZoom = float(Util::truncatedInRange(double(zoom), int(*smallest), int(*largest)));
}

void ViewState::resetZoom()
{
    mTargetZoom = defaultZoom();
    mDoc.zoom = mTargetZoom;
}

float ViewState::easeZoom(float dt)
{
    // The rate is taken before the step, while the velocity below is relative to the zoom after
    // it.
    const float d = (mTargetZoom - mDoc.zoom) * kZoomEaseRate;
    mDoc.zoom += dt * d;
    mZoomVelocity = mDoc.zoom != 0.0f ? std::fabs(d / mDoc.zoom) : 0.0f;
    return d;
}

void ViewState::fitWhenShown(int target)
{
    if (!mShown)
        mFitWhenShown = target;
}

std::optional<int> ViewState::windowShown()
{
    mShown = true;
    // Hands the remembered fit over once; a second call gets none, and fitWhenShown() ignores
    // requests from here on.
    return std::exchange(mFitWhenShown, std::nullopt);
}

void ViewState::endZoomAnimation()
{
    mDoc.zoom = mTargetZoom;
    mZoomVelocity = 0.0f;
}

std::optional<float> ViewState::zoomInStep() const
{
    const float s = pixelFactor();
    for (auto it = mZoomLevels.rbegin(); it != mZoomLevels.rend(); ++it) {
        const float z = *it * s;
        // Compares the level as setTargetZoom() would store it. With a factor of 0.64, level 30
        // gives 19.2 and is kept as 19; comparing 19.2 with a target of 19 would offer the same
        // level again, and the key would stick. The 0.999 absorbs float error.
        if (!skippedStep(*it) && keptZoom(z) * 0.999f > mTargetZoom)
            return z;
    }
    return std::nullopt;
}

std::optional<float> ViewState::zoomOutStep() const
{
    const float s = pixelFactor();
    for (float v : mZoomLevels) {
        const float z = v * s;
        const float r = keptZoom(z);
        // Levels under 0.5 are left out because setTargetZoom() would raise them: with a factor of
        // 0.16, level 3 gives 0.48, so 4.5 is the last step.
        if (!skippedStep(v) && r >= 0.5f && mTargetZoom > r * 1.001f)
            return z;
    }
    return std::nullopt;
}

float ViewState::wheelZoom(int steps) const
{
    const float t = mTargetZoom;
    const float z = float(t * (float(steps) * -0.025f + 1.0f));
    // The tolerance is 90% of the step, relative to the new zoom. The offset moves the snap
    // further in the wheel's direction, so that it does not fall back to the starting target. From
    // 100, four steps give 90, a tolerance of 0.1 and an offset of -3.6; with 16 pixels per cell
    // at scale 1, 86.4 then snaps to 80.
    const float tolerance = float(std::fabs(z - t) / z * 0.9f);
    float offset = float(z * tolerance * 0.4f);
    if (steps > 0)
        offset = -offset;
    return snapZoomForPixels(z, tolerance, offset);
}

float ViewState::snapZoomForPixels(float zoom, float tolerance, float offset) const
{
    if (zoom == 0.0f) {
        Util::debuggerBreak("Zero zoom!");
        return 0.0f;
    }
    const int p = pixelZoom();
    if (mDoc.vectorMode || p <= 0)
        return zoom;
    const float h = zoom + offset;
    const float r1 = float(p) * std::floor(h / float(p) + 0.5f);
    if (tolerance > std::fabs(r1 - h) / h)
        return r1;
    const float ppc = float(mDoc.pixelsPerCell);
    const float r2 = ppc * std::floor(h / ppc + 0.5f);
    if (tolerance > std::fabs(r2 - h) / h)
        return r2;
    // Nothing was near enough, so the offset is taken off again and the zoom asked for comes back.
    return h - offset;
}

float ViewState::pixelFactor() const
{
    if (mDoc.vectorMode)
        return 1.0f;
    // Makes table level 100 come out at pixelsPerCell times pixelScale. A zero product falls back
    // to 1, since it would reduce every level to zero.
    const double s = double(mDoc.pixelsPerCell) * 0.01 * double(mDoc.pixelScale);
    return s == 0.0 ? 1.0f : float(s);
}

int ViewState::pixelZoom() const { return int(mDoc.pixelsPerCell) * int(mDoc.pixelScale); }

Vec3 ViewState::panMovedBy(float dx, float dy) const
{
    const float zoom = mDoc.zoom;
    float x = mDoc.viewPanX + dx / zoom;
    float y = mDoc.viewPanY + dy / zoom;
    const float ppc = float(mDoc.pixelsPerCell);
    // At 16 pixels per cell and zoom 8, a pan of 1.30 becomes 20.8 image pixels, is floored to 20
    // and stored as 1.25.
    if (ppc >= zoom && ppc > 0.0f) {
        x = std::floor(x * ppc) / ppc;
        y = std::floor(y * ppc) / ppc;
    }
    return Vec3(x, y, 0.0f);
}

bool ViewState::setPan(float x, float y, Vec4 b)
{
    float nx = std::max(b.x, std::min(b.z, x));
    float ny = std::max(b.y, std::min(b.w, y));
    if (nx == mDoc.viewPanX && ny == mDoc.viewPanY)
        return false;
    // The arguments are tested as well as the results, because std::min returns the bound when x
    // or y is NaN and the clamped value then looks valid.
    if (std::isnan(nx) || std::isnan(ny) || std::isnan(x) || std::isnan(y)) {
        Loggin::instance()(8, "Fixing nan pan!\n");
        nx = 0.5f * b.x + 0.5f * b.z;
        ny = 0.5f * b.y + 0.5f * b.w;
    }
    mDoc.viewPanX = nx;
    mDoc.viewPanY = ny;
    return true;
}

Vec4 ViewState::scrollBounds(Vec3 tl, Vec3 size)
{
    // The margins are measured in canvas units and so depend on the zoom; the animation has to
    // finish before they are worked out.
    endZoomAnimation();
    const float zoom = mDoc.zoom;
    const float ww = float(float(mWindowWidth) / zoom);
    const float wh = float(float(mWindowHeight) / zoom);
    // The centre shows -pan x but, with y downwards, +pan y, hence the different signs. A 20 by 10
    // canvas at the origin in a 1000 by 700 window at zoom 25 allows x from -36 to 16 and y from
    // -11.2 to 21.2.
    float minX = -(tl.x + size.x + 0.4f * ww), maxX = 0.4f * ww - tl.x;
    float minY = -(tl.y + 0.4f * wh), maxY = size.y - tl.y + 0.4f * wh;
    // A range narrower than 0.2 units is widened to 0.2 about its middle.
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

Vec3 ViewState::panTowards(Vec3 p, float part) const
{
    const float zoom = mDoc.zoom;
    // Meant as window pixels for panMovedBy(), which divides by the same zoom: part 1 centres the
    // point, 0.5 covers half the way.
    return Vec3(-(mDoc.viewPanX + p.x) * zoom * part, (p.y - mDoc.viewPanY) * zoom * part, 0.0f);
}

bool ViewState::ViewportInputs::operator==(const ViewportInputs& o) const
{
    // Bit for bit, so that a pan of -0 does not take the matrix made for +0.
    return flipH == o.flipH && flipV == o.flipV && std::memcmp(&panX, &o.panX, sizeof panX) == 0 &&
           std::memcmp(&panY, &o.panY, sizeof panY) == 0 && std::memcmp(&scale, &o.scale, sizeof scale) == 0;
}

ViewState::ViewportInputs ViewState::viewportInputs(bool usePixelScale) const
{
    ViewportInputs in;
    in.flipH = mFlipH;
    in.flipV = mFlipV;
    in.panX = mDoc.viewPanX;
    in.panY = mDoc.viewPanY;
    // Uses the target zoom, not the eased one: 16 over a target of 25 gives 0.64. Otherwise the
    // scale stays 1.
    if (mPixelOverview && pixelZoom() > 0 && usePixelScale && mTargetZoom != 0.0f)
        in.scale = float(pixelZoom()) / mTargetZoom;
    return in;
}

Matrix ViewState::composeViewport(const ViewportInputs& in)
{
    const float fh = in.flipH ? 1.0f : 0.0f;
    const float fv = in.flipV ? 1.0f : 0.0f;
    const float px = in.panX;
    const float py = in.panY;
    const float a = fh * px;
    const float b = fv * py;
    const float k = in.scale;
    Matrix m;
    m = m * QMath::translation(Vec3(-a, -b, 0));
    // The factor is 1 without a flip and -1 with one. Without a flip the offsets on both sides are
    // zero too, so the three steps leave the matrix unchanged.
    m = m * QMath::scaling(1.0f - 2.0f * fh, 1.0f - 2.0f * fv);
    m = m * QMath::translation(Vec3(a, b, 0));
    m = m * QMath::translation(Vec3(-px, -py, 0));
    m = m * QMath::scaling(k, k);
    m = m * QMath::translation(Vec3(px, py, 0));
    return m;
}

Matrix ViewState::viewportTransform(bool usePixelScale) const { return composeViewport(viewportInputs(usePixelScale)); }

const Matrix& ViewState::windowInverse() const
{
    const ViewportInputs in = viewportInputs(true);
    // Any new input to composeViewport() must also join ViewportInputs and its comparison, or a
    // stale inverse is returned. The cache is written from a const method, so concurrent calls
    // need outside locking.
    if (!mInverseInputs || !(*mInverseInputs == in)) {
        mInverse = composeViewport(in).inverse();
        mInverseInputs = in;
    }
    return mInverse;
}

Vec3 ViewState::windowToCanvas(Vec3 window) const
{
    const double w = mWindowWidth;
    const double h = mWindowHeight;
    const double zoom = mDoc.zoom;
    const float mx = std::clamp(window.x, 0.0f, float(w));
    const float my = float(h) - std::clamp(window.y, 0.0f, float(h));
    // In a 1000 wide window at zoom 25, x = 750 is 30 - 20 = 10 units right of the centre, before
    // the pan is taken off.
    const float px = float(double(mx) / zoom - w * 0.5 / zoom) - mDoc.viewPanX;
    const float py = float(double(my) / zoom - h * 0.5 / zoom) + mDoc.viewPanY;
    // The matrix works with y upwards, so y is negated on the way in and again on the way out.
    Vec3 p = windowInverse().xformPt(Vec3(px, -py, 0.0f));
    p.y = -p.y;
    return p;
}

IVec2 ViewState::canvasToWindow(Vec3 p) const
{
    const float zoom = mDoc.zoom;
    const int hw = mWindowWidth / 2;
    const int hh = mWindowHeight / 2;
    // The casts cut toward zero, so a trip through windowToCanvas() and back can come out a pixel
    // lower.
    return IVec2(int(float(hw) + (p.x + mDoc.viewPanX) * zoom),
                 int(float(mWindowHeight) - (p.y - mDoc.viewPanY) * zoom - float(hh)));
}
