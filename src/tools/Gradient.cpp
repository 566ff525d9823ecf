/*
 * Turns a drag into one colour per listed cell and paints it through the application. The apply
 * method seeds the random source, runs precalculate, and then for each cell gets t from getT, or
 * from the list index for ListPosition, and the colour from colorAt. The noise terms are
 * file-level variables, not members, so precalculate must have run for the same drag before getT
 * is asked for noise. A gradient's two end colours come from fromSettings or from the defaults in
 * the class.
 */
#include "tools/Gradient.h"

#include "document/Favels.h"
#include "document/FavelList.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"
#include "tools/StrokeContext.h"

#include <algorithm>
#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The noise terms of the last precalculate, shared by every gradient.
float __noiseFade = 0.0f;
float __noiseBias = 0.0f;
float __noiseSpread = 0.0f;
// Runs against the bias: a bias of 0 gives 1.1, 0.5 gives 0.5 and 1 gives -0.1, so at either end
// it lies outside the hash's range and every hash falls on the same side of it.
float __noiseAdjustedBias = 0.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A * (1 - t) + B * t in double precision.
Vec4 mix(const Vec4& a, const Vec4& b, double t)
{
    Vec4 out;
    for (int i = 0; i < 4; ++i)
        out[i] = float(double(a[i]) * (1.0 - t) + double(b[i]) * t);
    return out;
}

} // namespace

float quickVecHash(const float* v)
{
    const double s = double(v[0]) * 12.9898 + double(v[1]) * 78.233;
    // The absolute value keeps the fraction from being negative. The narrowing to float is part of
    // the result: the large factor magnifies any rounding change into a different pattern.
    const float h = std::fabs(float(double(std::sin(float(s))) * 43758.5453));
    return h - std::trunc(h);
}

void Gradient::precalculate(Vec3 start, Vec3 end, float zoom)
{
    const Vec3 d = end - start;
    const QMath::Matrix& m = FavelApp::instance().mCurrentLayerTransform;
    // Only the matrix's linear part is applied, because d is a difference of points and must not
    // pick up the layer's translation.
    const float vx = m[0] * d.x + m[4] * d.y + m[8] * d.z;
    const float vy = m[1] * d.x + m[5] * d.y + m[9] * d.z;
    // The horizontal drag sets the contrast and the vertical one the balance, each full at 300
    // screen pixels. A vx of 75 at zoom 2 gives 0.5, and a negative one gives 0.
    __noiseFade = clamp01(vx * zoom / 300.0f);
    __noiseBias = clamp01(vy * zoom / 300.0f);
    // Largest at a bias of 0.5 and zero at 0 or 1, where the pattern flattens into one colour.
    __noiseSpread = (1.0f - 2.0f * std::fabs(0.5f - __noiseBias)) * __noiseFade;
    __noiseAdjustedBias = (0.5f - __noiseBias) * 1.2f + 0.5f;
}

float Gradient::getT(const Vec3& start, const Vec3& end, const Vec3& p, float)
{
    if (mType == Noise) {
        const float xy[2] = {p.x, p.y};
        const float a = __noiseAdjustedBias;
        // The divisor falls from 2.51 at no fade to 0.01 at full fade. The first draws the hashes
        // toward a, giving soft noise; the second throws them far to either side, so the clamp
        // leaves nearly pure end colours.
        float n = a + (quickVecHash(xy) - a) / ((1.0f - __noiseFade) * 2.5f + 0.01f);
        n = (2.0f * n - 1.0f) * __noiseSpread + __noiseBias;
        return 1.0f - clamp01(n);
    }
    const Vec3 d = end - start;
    const float length = d.length();
    // A press without movement gives the end colour everywhere and avoids dividing by zero below.
    if (length == 0.0f)
        return 1.0f;
    if (mType == Radial)
        return clamp01((p - start).length() / length);
    // Projects the point onto the drag. From (0, 0) to (10, 0), the point (4, 7) gives 40 / 100 =
    // 0.4; points behind the start clamp to 0.
    return clamp01((p - start).dot(d) / (length * length));
}

Vec4 Gradient::getColorAtT(float t)
{
    t = clamp01(t);
    return mColorA * (1.0f - t) + mColorB * t;
}

Vec4 Gradient::getVectorColor(Vec3 start, Vec3 end)
{
    Vec3 d = end - start;
    const float length = d.length();
    if (length != 0.0f)
        d = d / length;
    // A drag of 30 units at zoom 2 gives s = 0.6 and so z = 0.8, which keeps the normal at unit
    // length. From 100 screen pixels on, the normal lies along the drag itself.
    const float s = std::min(1.0f, FavelApp::instance().view().zoom() * length * 0.01f);
    const float x = s * d.x, y = s * d.y;
    const float z = s < 1.0f ? std::sqrt(1.0f - s * s) : s * d.z;
    return Vec4(0.5f * x + 0.5f, 0.5f * y + 0.5f, 0.5f * z + 0.5f, 1.0f);
}

Gradient Gradient::fromSettings(bool noise, bool swap)
{
    FavelApp& app = FavelApp::instance();
    Gradient g(noise ? Noise : Type(app.mGradientType));
    const bool mono = app.usingMonoChannelColors();
    const float a = app.getAlpha();
    auto colour = [&](Vec4 c, float grey) { return mono ? Vec4(grey, grey, grey, a) : Vec4(c.x, c.y, c.z, a); };
    const Vec4 start = colour(app.mForegroundColor, app.mForegroundGrey);
    Vec4 end = app.mGradientToBackground ? colour(app.mBackgroundColor, app.mBackgroundGrey) : start;
    // Without a background colour the end is the start colour at zero alpha, so the fade changes
    // opacity but not hue.
    if (!app.mGradientToBackground)
        end.w = 0.0f;
    swap = swap && app.mGradientReversed;
    g.mColorA = swap ? end : start;
    g.mColorB = swap ? start : end;
    return g;
}

// Depends only on the sum of the coordinates, to a thousandth: (1, 2) and (2, 1) both give 3000.
uint32_t Gradient::seedFor(Vec3 start) { return uint32_t(int((start.x + start.y) * 1000.0f)); }

Vec4 Gradient::colorAt(double t, const Vec4& vectorColor) const
{
    return mType == VectorColor ? vectorColor : mix(mColorA, mColorB, t);
}

void Gradient::apply(FavelList* list, Vec3 start, Vec3 end)
{
    ScopedBlock block("apply");
    FavelApp& app = FavelApp::instance();
    const Util::SeededRandom seeded(seedFor(start));
    const float zoom = app.view().zoom();
    precalculate(start, end, zoom);
    const Vec4 vectorColor = getVectorColor(start, end);
    FavelDrawer* drawer = app.getCurrentDrawer();
    const StrokeContext* open = app.openStroke();
    StrokeContext outside;
    if (!open)
        outside = app.strokeSettings();
    const StrokeContext& stroke = open ? *open : outside;
    const size_t n = list ? list->entries.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        const WrapZiz& entry = list->entries[i];
        Favel* cell = entry.favel;
        if (!cell)
            continue;
        Vec3 c = app.getPosForFavel(entry.pos.x, entry.pos.y);
        // Every cell of a merged shape takes the t of the shape's own cell.
        if (drawer) {
            // The drawer is asked with y negated, the reverse of the space that c is in. An index
            // of -1 means the cell belongs to no merged shape.
            const ZizIndex shape = drawer->getSupershapeIndex(Vec3(c.x, -c.y, c.z));
            if (shape.index != -1 && shape.index != cell->index)
                c = app.getPosForFavel(shape.x, shape.y);
        }
        // Empty entries still count, and the last step stays short of 1: four entries give 0,
        // 0.25, 0.5 and 0.75.
        const double t = mType == ListPosition ? double(i) / double(n) : double(getT(start, end, c, zoom));
        const Vec4 colour = colorAt(t, vectorColor);
        // A fully transparent colour leaves the cell untouched, including its mode data.
        if (colour.w > 0.0f) {
            if (drawer)
                drawer->updateModeSpecificData(*cell);
            app.setFavelColor(stroke, cell, colour, 1.0f);
        }
    }
    app.postCelUpdate();
}
