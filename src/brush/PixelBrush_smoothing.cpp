// The two step generators that turn the oldest queued pointer samples into splots:
// a centripetal Catmull-Rom segment for freehand strokes, and the pattern line from
// the anchor for the pencil with Shift.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "layers/CurveMath.h"

#include <algorithm>
#include <cmath>
#include <functional>

using QMath::IVec2;
using QMath::Vec3;

namespace {

float distanceXY(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Vec3 withZ(Vec3 p, float z) { return Vec3(p.x, p.y, z); }

// Size and pressure are placeholders: finishStep overwrites them and adds time, colour and
// distance.
StrokePoint splotAt(Vec3 pos, float hardness, Vec3 direction = Vec3())
{
    StrokePoint splot;
    splot.pos = pos;
    splot.size = 1.0f;
    splot.hardness = hardness;
    splot.pressure = 1.0f;
    splot.direction = direction;
    return splot;
}

// Halves away from zero, as roundf does.
IVec2 roundedPixel(Vec3 p) { return IVec2(int(std::round(p.x - 0.5f)), int(std::round(p.y - 0.5f))); }

// The splots of one sub-pixel segment from L along the curve, spaced by the jittered
// spacing, each pointing along the curve where it lies.
void subPixelSplots(const Brush& brush, const std::function<Vec3(float)>& curve, Vec3 q[4], float size1, float size2,
                    Vec3 last, float lastZ, std::vector<StrokePoint>& out)
{
    float jitter = brush.genJitteredSpacing();
    const Vec3 q1 = withZ(q[1], 1), q2 = withZ(q[2], 1);
    // About ten samples per pixel of the path through all four points, so a splot position is
    // never looked for in coarse jumps.
    const int n = int(((q[0] - q1).length() + (q1 - q2).length() + (q2 - q[3]).length() + 1.0f) * 10.0f);
    Vec3 previous = q1;
    for (int i = 0; i <= n; ++i) {
        const float t = n > 0 ? float(i) / float(n) : 0.0f;
        const Vec3 s = curve(t);
        // A NaN sample is passed over before it can reach 'previous', where it would spoil the
        // next splot's direction.
        if (std::isnan(s.x))
            continue;
        // The spacing follows the brush size interpolated between the segment's two ends, but
        // never drops below one pixel.
        const float step = std::max(1.0f, jitter * (t * size2 + (1.0f - t) * size1));
        if (distanceXY(last, s) >= step) {
            jitter = brush.genJitteredSpacing();
            Vec3 along = Vec3(s.x, s.y, s.z) - withZ(last, lastZ);
            along.normalize();
            // The splot is put exactly one step from the last one, towards the sample, not on the
            // sample itself, so the small overshoot of each sample does not add up.
            const Vec3 placed = withZ(last, lastZ) + along * step;
            out.push_back(splotAt(placed, brush.hardness, s - previous));
            last = placed;
            lastZ = placed.z;
        }
        previous = s;
    }
}

// The pixels of a whole-pixel segment: eight curve samples joined by lines, thinned
// of their L-corners, each with the curve's direction where it was taken.
void wholePixelSplots(const Brush& brush, const std::function<Vec3(float)>& curve, Vec3 q1,
                      std::vector<StrokePoint>& out)
{
    std::vector<IVec2> pixels;
    std::vector<Vec3> directions;
    IVec2 previous = roundedPixel(q1);
    for (int k = 1; k <= 8; ++k) {
        const float t = float(k) * 0.125f;
        const Vec3 s = curve(t);
        // 'previous' is left alone here, so the next line bridges the gap of a skipped sample.
        if (std::isnan(s.x))
            continue;
        const IVec2 pixel = roundedPixel(s);
        const std::vector<IVec2> line = Util::bresenham(previous, pixel);
        for (size_t j = 0; j < line.size(); ++j) {
            // Each line begins on the pixel where the one before ended; this drops the repeat.
            if (!pixels.empty() && pixels.back() == line[j])
                continue;
            // Spreads the line's pixels over the eighth of the curve before t. For t = 0.25 and a
            // line of 4 pixels, pixel 0 gets u = 0.125 and pixel 2 gets 0.1875.
            const float u = (float(j) / float(line.size()) - 1.0f) * 0.125f + t;
            pixels.push_back(line[j]);
            directions.push_back(curve(u) - curve(u - 0.0125f));
        }
        previous = pixel;
    }
    Util::cleanUpStroke(pixels, false);
    for (size_t i = 0; i < pixels.size(); ++i)
        out.push_back(splotAt(Vec3(float(pixels[i].x) + 0.5f, float(pixels[i].y) + 0.5f, 0.0f), brush.hardness,
                              i < directions.size() ? directions[i] : Vec3()));
}

} // namespace

void PixelBrush::addInputQPoint(const InputPoint& p)
{
    mLastSplotTime = p.time;
    mInputQ.push_back(p);
    gInputPoints.push_back(p.pos);
}

// Fills in what the step generators left open, interpolating time and pressure by the splot's
// index, not by its distance: of 5 splots the third gets the midpoint. A lone splot takes the
// values of the start. The oldest sample is removed even when no splot came out, so each step
// advances the queue by one; the queue must not be empty.
void PixelBrush::finishStep(float t1, float t2, float p1, float p2)
{
    FavelApp& app = FavelApp::instance();
    const size_t n = gCurrentStroke.size();
    for (size_t i = 0; i < n; ++i) {
        StrokePoint& splot = gCurrentStroke[i];
        const float a = float(i) / float(std::max<size_t>(1, n - 1));
        splot.time = t2 * a + t1 * (1.0f - a);
        splot.pressure = p2 * a + p1 * (1.0f - a);
        splot.color = app.getColorForPressure(splot.pressure);
        // gLastPos and gLastDistance carry the running stroke length from step to step, and the
        // first step of a stroke must have reset them.
        gLastDistance += (splot.pos - gLastPos).length();
        splot.distance = gLastDistance;
        gLastPos = splot.pos;
        splot.size = float(app.getBrushSize()) * 0.5f;
    }
    mInputQ.pop_front();
}

// Draws the stretch between the second and third queued samples; the first and fourth only shape
// the curve. With drawNow the splots go straight to the target and the list is emptied, otherwise
// they stay in gCurrentStroke, which the next step clears.
void PixelBrush::doNextSmoothedStep(bool first, bool drawNow, const Brush& brush, TykFBO* target)
{
    if (mInputQ.size() < 4) {
        Util::debuggerBreak("Trying to go past smoothed stroke q");
        return;
    }
    FavelApp& app = FavelApp::instance();
    Vec3 q[4] = {mInputQ[0].pos, mInputQ[1].pos, mInputQ[2].pos, mInputQ[3].pos};
    const float p1 = mInputQ[1].pressure, p2 = mInputQ[2].pressure;
    gCurrentStroke.clear();
    const float size1 = app.getFloatBrushSizeForPressure(p1);
    const float size2 = app.getFloatBrushSizeForPressure(p2);
    float spacing = brush.genJitteredSpacing() * size1;
    if (spacing >= 1.0f)
        spacing = brush.genJitteredSpacing() * size1;
    else
        spacing = 1.0f;
    // A brush with spacing and jitter above 0.05 in sum takes the sub-pixel route even if its
    // subPixel is off, since the whole-pixel route joins neighbouring pixels and pays no regard to
    // spacing.
    const bool subPixel = brush.subPixel || brush.spacing + brush.spacingJitter > 0.05f;
    if (first) {
        gLastPos = withZ(q[1], 1);
        gLastDistance = 0.0f;
    }
    Vec3 last;
    float lastZ;
    bool skipFirst = false;
    // If the last splot is still closer than the spacing, measuring goes on from it and no splot
    // is put on the sample, so the spacing runs evenly across the joint of two segments.
    if (!first && distanceXY(q[1], gLastSplotPos) < spacing) {
        last = gLastSplotPos;
        lastZ = gLastSplotPos.z;
        skipFirst = !subPixel;
    } else {
        const Vec3 start = subPixel ? withZ(q[1], 1)
                                    : Vec3(std::floor(q[1].x) + 0.5f, std::floor(q[1].y) + 0.5f, 0.0f);
        gCurrentStroke.push_back(splotAt(start, brush.hardness));
        last = q[1];
        lastZ = 1.0f;
    }
    const std::function<Vec3(float)> curve = [&](float t) {
        return catmullRom(q[0], withZ(q[1], 1), withZ(q[2], 1), q[3], t);
    };
    if (subPixel)
        subPixelSplots(brush, curve, q, size1, size2, last, lastZ, gCurrentStroke);
    else
        wholePixelSplots(brush, curve, q[1], gCurrentStroke);
    // The whole-pixel route starts on the pixel of q[1], where the previous segment ended. It has
    // to go before finishStep, which spreads time and pressure over the splots that remain.
    if (skipFirst && !gCurrentStroke.empty())
        gCurrentStroke.erase(gCurrentStroke.begin());
    finishStep(mInputQ[1].time, mInputQ[2].time, p1, p2);
    if (drawNow) {
        drawStrokeToBuffer(gCurrentStroke, first, target, brush);
        gCurrentStroke.clear();
    }
}

// Rebuilds the whole pattern line from the anchor to the newest of the three samples at each step,
// but emits only the part beyond the pixel nearest to the middle one.
void PixelBrush::doConstrainedStep(bool first)
{
    if (mInputQ.size() < 3) {
        Util::debuggerBreak("Trying to go past constrained stroke q");
        return;
    }
    const Vec3 q0 = mInputQ[0].pos, q1 = mInputQ[1].pos, q2 = mInputQ[2].pos;
    if (first) {
        gLastPos = q1;
        gLastDistance = 0.0f;
    }
    gCurrentStroke.clear();
    const PixelSharedInfo info = gatherSharedData();
    // The anchor is in canvas units with y mirrored; the inverse transform takes it to the image's
    // unit square, whose y runs up, hence the 1 - unit.y below.
    const Vec3 unit = info.inverseTransform.xformPt(Vec3(mAnchor.x, -mAnchor.y, mAnchor.z));
    const IVec2 start(int(float(info.image ? info.image->width : 0) * unit.x) - info.minX,
                      int(float(info.image ? info.image->height : 0) * (1.0f - unit.y)) - info.minY);
    const IVec2 end(int(q2.x), int(q2.y));
    const IVec2 nearest(int(q1.x), int(q1.y));
    // When the oldest sample is still on the anchor's pixel, nothing of the line has been laid
    // yet, so it is emitted from its first pixel.
    bool emitting = start == IVec2(int(q0.x), int(q0.y));
    float previous = 9999.0f;
    for (const IVec2& pixel : Util::getPatternLine(start, end, gLinePattern)) {
        const float d = std::hypot(float(pixel.x - nearest.x), float(pixel.y - nearest.y));
        // Emission begins once the distance to the middle sample stops falling. For distances 3,
        // 2, 1, 0, 1 the last pixel is the first emitted; the nearest one is left out.
        emitting = emitting || d >= previous;
        previous = d;
        if (emitting)
            gCurrentStroke.push_back(splotAt(Vec3(float(pixel.x) + 0.5f, float(pixel.y) + 0.5f, 0.0f), mBrush.hardness));
    }
    finishStep(mInputQ[1].time, mInputQ[2].time, mInputQ[1].pressure, mInputQ[2].pressure);
}
