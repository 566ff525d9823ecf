// The raster primitives of straight segments and rectangles: the weighted pixels a
// pixel tool touches, or the stamps it lays for the stroke buffer, with the
// selection clipping every primitive shares.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

constexpr double kPi = 3.141592653589793;

float lerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }

// A soft footprint's coverage at q, 0 past its edge to 1 within its hard radius:
// half a sine.
float falloff(float q) { return float((std::sin(q * kPi - kPi / 2) + 1.0) / 2.0); }

const float beyondEdge = falloff(0.0f);

} // namespace

float PixelBrush::strokePointTime()
{
    // 10-microsecond steps, so the points of one call share a time.
    return float(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 0.00001f;
}

Vec4 PixelBrush::strokeColor()
{
    FavelApp& app = FavelApp::instance();
    const Vec4 fg = app.mForegroundColor;
    const float grey = app.mForegroundGrey;
    return app.usingMonoChannelColors() ? Vec4(grey, grey, grey, app.getAlpha()) : Vec4(fg.x, fg.y, fg.z, app.getAlpha());
}

StrokePoint PixelBrush::shapeStrokePoint(Vec4 color, Vec3 pos, float hardness, float time)
{
    StrokePoint point;
    point.color = color;
    point.pos = pos;
    point.size = float(FavelApp::instance().getBrushSize()) * 0.5f;
    point.hardness = hardness;
    point.time = time;
    return point;
}

bool PixelBrush::clipToSelection(const PixelSharedInfo& info, int x, int y, IVec2 floatOffset, float& weight)
{
    FavelApp& app = FavelApp::instance();
    if (app.hasFavelSelection()) {
        Vec3 p = info.cel->getImageTransform(0).xformPt(Vec3(float(x), float(y), 0.0f));
        p.y = -p.y;
        FavelDrawer* drawer = app.getCurrentDrawer();
        const IVec2 cell = drawer ? drawer->indexAtPos(p) : IVec2(-1, -1);
        if (!app.favelIsSelected(cell.x, cell.y))
            return false;
    }
    if (pixelSelection.empty())
        return true;
    // A pixel whose selection index the floating offset moves off the lookup counts as unselected.
    const int lx = x - info.minX - floatOffset.x, ly = y - info.minY - floatOffset.y;
    if (lx < 0 || ly < 0 || lx >= info.width || ly >= info.height)
        return false;
    const size_t at = size_t(ly) * size_t(info.width) + size_t(lx);
    const float s = at < pixelSelectionLookup.size() ? pixelSelectionLookup[at] : 0.0f;
    weight *= s;
    return s != 0.0f;
}

std::vector<SelectionPixel> PixelBrush::getPixelsBetween(Vec3 from, Vec3 to, int sizeFrom, int sizeTo, float weightFrom,
                                                         float weightTo, bool clip, bool emitStrokePoints,
                                                         RasterPattern pattern)
{
    std::vector<SelectionPixel> out;
    for (float v : {from.x, from.y, from.z, to.x, to.y, to.z})
        if (std::isnan(v)) {
            Util::debuggerBreak("getPixelsBetween got nan input");
            return out;
        }
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return out;
    // The visited mask outlives the calls; only the pixels a call marks are cleared
    // again, so a call costs its footprint, not the area.
    static std::vector<uint8_t> visited;
    static std::vector<int64_t> marked;
    const int64_t areaPixels = int64_t(info.width) * info.height;
    if (!emitStrokePoints) {
        if (areaPixels > kMaxScratchPixels)
            return out;
        if (int64_t(visited.size()) != areaPixels)
            std::vector<uint8_t>(size_t(areaPixels), 0).swap(visited);
    }
    FavelApp& app = FavelApp::instance();
    if (app.usingSelectionTool()) {
        const Vec3 half(0.5f, 0.5f, 0.0f);
        if (sizeFrom % 2 == 0)
            from = from + half;
        if (sizeTo % 2 == 0)
            to = to + half;
    }
    const IVec2 f(int(std::floor(from.x)), int(std::floor(from.y)));
    const IVec2 e(int(std::floor(to.x)), int(std::floor(to.y)));
    // The line's buffer outlives the calls, so a drag event allocates none.
    static std::vector<IVec2> line;
    if (pattern.count != 0)
        line = Util::getPatternLine(f, e, pattern);
    else
        Util::bresenham(f, e, line);
    const int n = int(line.size());

    // The tool's hardness, shape and sub-pixel flag are the current prototype's.
    const Brush& prototype = app.getCurrentPixelBrushPrototype();
    const float h = prototype.hardness;
    const bool soft = (sizeFrom > 1 || sizeTo > 1) && prototype.shape == BrushShape::Circle;
    PixelBrush* tool = app.getCurrentToolAsPixelBrush();
    const bool subPixel = tool && prototype.subPixel;
    const bool gpu = tool && tool->usingGPUBrushTool();
    const float softFrom = soft ? (1.0f - h) * float(sizeFrom) * 0.5f : 0.0f;
    const float softTo = soft ? (1.0f - h) * float(sizeTo) * 0.5f : 0.0f;
    const float rFrom = float(sizeFrom) * 0.5f - softFrom, rTo = float(sizeTo) * 0.5f - softTo;
    const Vec3 offFrom = subPixel ? Vec3(from.x - float(f.x), from.y - float(f.y), 0) : Vec3(0.5f, 0.5f, 0);
    const Vec3 offTo = subPixel ? Vec3(to.x - float(e.x), to.y - float(e.y), 0) : Vec3(0.5f, 0.5f, 0);
    const float dx = float(e.x - f.x), dy = float(e.y - f.y);
    const float L = std::sqrt(dx * dx + dy * dy);
    const float ux = L != 0.0f ? dx / L : 0.0f, uy = L != 0.0f ? dy / L : 0.0f;
    const int R = gpu ? 1 : std::max(sizeFrom, sizeTo) / 2;
    const IVec2 floatOffset = clip && hasMoveBuffer() ? moveBuffer.offset : IVec2();
    // Without a cell or pixel selection clipping keeps every pixel at its weight.
    const bool clipping = clip && (app.hasFavelSelection() || !pixelSelection.empty());

    auto weigh = [&](int x, int y, float c0, float t) {
        // A hard footprint of one weight needs no distances.
        if (!soft && weightFrom == weightTo)
            return weightFrom;
        const float sx = float(x) + c0, sy = float(y) + c0;
        float tp = t, ox = sx - float(f.x), oy = sy - float(f.y);
        if (L != 0.0f) {
            const float a = std::clamp(ox * ux + oy * uy, 0.0f, L);
            tp = a / L;
            ox = sx - (float(f.x) + a * ux);
            oy = sy - (float(f.y) + a * uy);
        }
        const float weight = lerp(weightFrom, weightTo, tp);
        if (!soft)
            return weight;
        // The distance is hypotf's for finite values: the exact sum of the squares in
        // double, its root rounded to float. The root is taken only past the radius:
        // a sum within r * r has a rounded root within r as well.
        const float r = lerp(rFrom, rTo, tp);
        const double squared = double(ox) * double(ox) + double(oy) * double(oy);
        if (r >= 0.0f && squared <= double(r) * double(r))
            return weight;
        const float D = float(std::sqrt(squared));
        if (D <= r)
            return weight;
        const float w = lerp(softFrom, softTo, tp);
        const float q = std::max(0.0f, 1.0f - std::min(1.0f, (D - r) / std::max(w, 0.0001f)));
        // Past the soft edge q is 0 and the falloff's value is the one computed once.
        return (q == 0.0f ? beyondEdge : falloff(q)) * weight;
    };
    // A one-pixel step only uncovers the border of the next square; the ends and a
    // longer pattern step take the whole square.
    auto whole = [&](int i) {
        const IVec2 step = i > 0 ? line[size_t(i)] - line[size_t(i - 1)] : IVec2();
        return i == 0 || i == n - 1 || std::abs(step.x) > 1 || std::abs(step.y) > 1;
    };
    // The mask is laid over the footprint's box rather than the area: its rows lie
    // close together, not an area's width apart in the same cache sets. The list is
    // sized once, for the fewer of the box's pixels and the squares' visits.
    int boxLeft = info.maxX, boxRight = info.minX, boxTop = info.maxY, boxBottom = info.minY;
    const int64_t side = 2 * int64_t(R) + 1;
    int64_t visits = 0;
    for (int i = 0; i < n; ++i) {
        const IVec2 p = line[size_t(i)];
        boxLeft = std::min(boxLeft, std::max(info.minX, p.x - R));
        boxRight = std::max(boxRight, std::min(info.maxX, p.x + R));
        boxTop = std::min(boxTop, std::max(info.minY, p.y - R));
        boxBottom = std::max(boxBottom, std::min(info.maxY, p.y + R));
        visits += whole(i) ? side * side : 4 * side;
    }
    const int64_t boxWidth = std::max(1, boxRight - boxLeft + 1);
    const int64_t boxHeight = std::max(1, boxBottom - boxTop + 1);
    out.reserve(size_t(emitStrokePoints ? n : std::min(visits, boxWidth * boxHeight)));
    auto visit = [&](int x, int y, float c0, float t) {
        const int64_t index = int64_t(y - boxTop) * boxWidth + (x - boxLeft);
        if (visited[size_t(index)])
            return;
        visited[size_t(index)] = 1;
        marked.push_back(index);
        float weight = weigh(x, y, c0, t);
        if (clipping && !clipToSelection(info, x, y, floatOffset, weight))
            return;
        // Field by field into the list: a record built aside stalls each store.
        SelectionPixel& p = out.emplace_back();
        p.x = int16_t(x);
        p.y = int16_t(y);
        p.weight = weight;
    };

    const float time = emitStrokePoints ? strokePointTime() : 0.0f;
    for (int i = 0; i < n; ++i) {
        const IVec2 p = line[size_t(i)];
        const float t = n < 2 ? 0.0f : float(i) / float(n - 1);
        const int S = int(lerp(float(sizeFrom), float(sizeTo), t) + 0.001f);
        if (emitStrokePoints) {
            const float pressure = app.getPressureMode() != 0 ? lerp(app.previousPenPressure(), app.penPressure(), t) : 1.0f;
            StrokePoint point;
            point.color = app.getModifiedColor(t);
            point.pos = Vec3(lerp(offFrom.x, offTo.x, t) + float(p.x - info.minX),
                             lerp(offFrom.y, offTo.y, t) + float(p.y - info.minY), 0.0f);
            point.size = float(S) * 0.5f;
            point.hardness = h;
            point.pressure = pressure;
            point.time = time;
            gCurrentStroke.push_back(point);
            out.push_back(SelectionPixel{int16_t(point.pos.x), int16_t(point.pos.y), point.color.w});
            continue;
        }
        const int even = S % 2 == 0 ? 1 : 0;
        const float c0 = 0.5f * float(even);
        const int left = std::max(info.minX, p.x - R), right = std::min(info.maxX, p.x + R - even);
        const int top = std::max(info.minY, p.y - R), bottom = std::min(info.maxY, p.y + R - even);
        const bool all = whole(i);
        for (int y = top; y <= bottom; ++y) {
            if (all || y == top || y == bottom) {
                for (int x = left; x <= right; ++x)
                    visit(x, y, c0, t);
            } else {
                visit(left, y, c0, t);
                if (right != left)
                    visit(right, y, c0, t);
            }
        }
    }
    for (int64_t index : marked)
        visited[size_t(index)] = 0;
    marked.clear();
    return out;
}

std::vector<SelectionPixel> PixelBrush::getSubpixelsBetween(Vec3 from, Vec3 to, float spacing)
{
    Vec3 d = to - from;
    const float L = d.length();
    int k = 1;
    float step = spacing;
    if (L > spacing) {
        k = int(std::roundf(L / spacing)) + 1;
        step = L / float(std::max(k - 1, 1));
        if (L != 0.0f)
            d = d / L;
    }
    const float hardness = currentBrush(true).hardness;
    const Vec4 color = strokeColor();
    const PixelSharedInfo info = gatherSharedData();
    const float time = strokePointTime();
    std::vector<SelectionPixel> out;
    for (int i = 0; i < k; ++i) {
        const float a = float(i) * step;
        StrokePoint point = shapeStrokePoint(
            color, Vec3(from.x - float(info.minX) + d.x * a, from.y - float(info.minY) + d.y * a, from.z + d.z * a),
            hardness, time);
        point.direction = d;
        gCurrentStroke.push_back(point);
        out.push_back(SelectionPixel{int16_t(point.pos.x), int16_t(point.pos.y), 1.0f});
    }
    return out;
}

std::vector<SelectionPixel> PixelBrush::getPixelsInRect(Vec3 cornerMin, Vec3 cornerMax, bool clip)
{
    ScopedBlock block("getPixelsInRect");
    const PixelSharedInfo info = gatherSharedData();
    std::vector<SelectionPixel> out;
    if (!info.image || (cornerMin.x == cornerMax.x && cornerMin.y == cornerMax.y && cornerMin.z == cornerMax.z))
        return out;
    auto column = [&](float x) { return std::clamp(int(std::floor(x)), info.minX, info.maxX); };
    auto row = [&](float y) { return std::clamp(int(std::floor(y)), info.minY, info.maxY); };
    for (int y = row(cornerMin.y); y <= row(cornerMax.y); ++y)
        for (int x = column(cornerMin.x); x <= column(cornerMax.x); ++x) {
            float weight = 1.0f;
            if (!clip || clipToSelection(info, x, y, IVec2(), weight))
                out.push_back(SelectionPixel{int16_t(x), int16_t(y), 1.0f});
        }
    return out;
}
