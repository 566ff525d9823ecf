// The raster primitives of polygons, the heart and ellipses: sub-pixel stamps along
// the outline for the stroke buffer, or the exact outline ring or filled area. Each
// replaces the drawing tools' new snap targets with the shape's corners or its
// extreme points.
#include "brush/PixelBrush.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

constexpr float kPiShort = 3.14159f;

int layerTilingMode()
{
    const Layer* layer = FavelApp::instance().document().currentLayerOrRoot();
    return layer ? layer->mStatic.tilingMode : 0;
}

// The shape's vertices, c + cos t A + sin t B around, the triangle, the box and the heart.
std::vector<Vec3> pixelPolygonVertices(Vec3 c, Vec3 A, Vec3 B, int sides)
{
    // For 3 and 4 sides the corners are those of the box centre ± A ± B, so A and B act as
    // half-width and half-height; with c (10, 10), A (4, 0) and B (0, 3) the triangle is (6, 7),
    // (14, 7), (10, 13).
    if (sides == 3)
        return {c - A - B, c + A - B, c + B};
    if (sides == 4)
        return {c - A - B, c + A - B, c + A + B, c - A + B};
    // 14 is taken by the heart, so no regular 14-sided polygon can be drawn through here.
    if (sides != 14)
        return BasicDrawingTool::regularPolygonVertices(c, A, B, sides);
    std::vector<Vec3> heart;
    for (const Vec3& p : BasicDrawingTool::qpid())
        heart.push_back(c + B * p.x - A * p.y);
    return heart;
}

// Clears a grid cell (to 'interior') whose four edge neighbours pass the test, in place row by row.
template <typename Test>
void markInterior(std::vector<uint8_t>& grid, int w, int h, Test test, uint8_t interior)
{
    // Working in place is sound only because 'interior' is nonzero: a cell already marked still
    // counts as set for its later neighbours. Cells on the grid's border are never touched. With a
    // solid 3 by 3 block only the middle cell is cleared and the ring of 8 stays.
    for (int j = 1; j + 1 < h; ++j)
        for (int m = 1; m + 1 < w; ++m) {
            uint8_t& cell = grid[size_t(j) * size_t(w) + size_t(m)];
            if (test(cell) && grid[size_t(j - 1) * size_t(w) + size_t(m)] && grid[size_t(j + 1) * size_t(w) + size_t(m)] &&
                grid[size_t(j) * size_t(w) + size_t(m - 1)] && grid[size_t(j) * size_t(w) + size_t(m + 1)])
                cell = interior;
        }
}

} // namespace

// Points plus shift must be image pixel coordinates; the shift lets a caller that works relative
// to (minX, minY) pass its points unchanged. Without an image the earlier targets stay as they
// were.
void PixelBrush::setShapeSnapTargets(const PixelSharedInfo& info, const std::vector<Vec3>& points, Vec3 shift)
{
    if (!info.image)
        return;
    mNewSnapTargets.clear();
    for (const Vec3& v : points)
        mNewSnapTargets.push_back(pixelToLocal(v + shift, info.image->width, info.image->height, info.imageTransform));
}

// Sides of 0 or above 99 mean an ellipse, which applies its own size limits, and 1 means a plain
// line from the centre to centre + A + B. Otherwise each edge is stamped on its own, the modulo
// joining the last vertex to the first. Only this last route sets the corners as snap targets
// here.
std::vector<SelectionPixel> PixelBrush::getSubpixelPolygon(Vec3 centre, Vec3 axisA, Vec3 axisB, int sides, float spacing)
{
    ScopedBlock block("getSubpixelPolygon");
    if (sides > 99 || sides == 0)
        return getSubpixelEllipse(centre, axisA, axisB, spacing);
    if (axisB.length() < 0.1f || axisA.length() < 0.1f)
        return {};
    if (sides == 1)
        return getSubpixelsBetween(centre, centre + axisA + axisB, spacing);
    const std::vector<Vec3> v = pixelPolygonVertices(centre, axisA, axisB, sides);
    std::vector<SelectionPixel> out;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::vector<SelectionPixel> edge = getSubpixelsBetween(v[i], v[(i + 1) % v.size()], spacing);
        out.insert(out.end(), edge.begin(), edge.end());
    }
    setShapeSnapTargets(gatherSharedData(), v, Vec3());
    return out;
}

// Takes the same special values of 'sides' as getSubpixelPolygon. The pixels come from
// getExactPixelsInPolygon in image coordinates; the returned list keeps them so, while the stroke
// points pushed to gCurrentStroke are relative to (minX, minY). Snap targets are set from the
// unclipped vertices, so a corner outside the image is still a target.
std::vector<SelectionPixel> PixelBrush::getPixelPerfectPolygon(Vec3 centre, Vec3 axisA, Vec3 axisB, int sides, bool filled)
{
    ScopedBlock block("getPixelPerfectPolygon");
    if (sides > 99 || sides == 0)
        return getPixelPerfectEllipse(centre, axisA, axisB, filled);
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image || axisB.length() < 0.1f || axisA.length() < 0.1f)
        return {};
    FavelApp& app = FavelApp::instance();
    const int bs = app.getBrushSize();
    if (sides == 1)
        return getPixelsBetween(centre, centre + axisA + axisB, bs, bs, 1.0f, 1.0f, false, true, RasterPattern());
    const std::vector<Vec3> v = pixelPolygonVertices(centre, axisA, axisB, sides);
    setShapeSnapTargets(info, v, Vec3());
    std::vector<IVec2> pixels = getExactPixelsInPolygon(v, filled);
    // Only a filled shape is clipped or wrapped; an outline keeps its pixels beyond the bounds.
    // Wrapping may bring two pixels to the same place, and both are kept.
    if (filled) {
        const bool wrap = layerTilingMode() == 1;
        for (size_t i = 0; i < pixels.size();) {
            IVec2& p = pixels[i];
            if (p.x >= info.minX && p.x <= info.maxX && p.y >= info.minY && p.y <= info.maxY) {
                ++i;
            } else if (wrap) {
                p = IVec2(info.minX + pmod(p.x - info.minX, info.width), info.minY + pmod(p.y - info.minY, info.height));
                ++i;
            } else {
                // Removal moves the last pixel into this slot, so i must not advance: the moved
                // pixel has not been tested yet. The order of the pixels is not preserved.
                p = pixels.back();
                pixels.pop_back();
            }
        }
    }
    const float hardness = currentBrush(true).hardness;
    const Vec4 color = strokeColor();
    const float time = strokePointTime();
    std::vector<SelectionPixel> out;
    for (const IVec2& p : pixels) {
        out.push_back(SelectionPixel{int16_t(p.x), int16_t(p.y), 1.0f});
        gCurrentStroke.push_back(
            shapeStrokePoint(color, Vec3(float(p.x - info.minX), float(p.y - info.minY), 0.0f), hardness, time));
    }
    return out;
}

// Tests each pixel centre of the bounding box against the polygon and returns the set pixels row
// by row. Convex shapes use a sign test per edge, others Util::pointInsidePolygon. A box from (6,
// 7) to (14, 13) fills x 6 to 13 and y 7 to 12, 48 pixels, of which the outline keeps 24.
std::vector<IVec2> PixelBrush::getExactPixelsInPolygon(const std::vector<Vec3>& v, bool filled)
{
    const int n = int(v.size());
    if (n < 3)
        return {};
    // The cross product of a→b and b→c: its sign tells which way the path turns at b, and zero
    // means the three points are in line.
    auto turn = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
        return (c.y - b.y) * (b.x - a.x) - (c.x - b.x) * (b.y - a.y);
    };
    // Multiplying by f makes the tests below independent of the winding. The first corner decides
    // it, and a straight first corner counts as negative.
    const float f = turn(v[0], v[1], v[2]) > 0.0f ? 1.0f : -1.0f;
    bool convex = true;
    for (int i = 0; i < n && convex; ++i)
        convex = turn(v[size_t(i)], v[size_t((i + 1) % n)], v[size_t((i + 2) % n)]) * f >= 0.0f;
    // The margin of one pixel leaves room around the shape. Starting from ±9999 also bounds the
    // result: once the extent is known to be below 8192, both ends are small enough to convert to
    // int.
    float xmin = 9999.0f, xmax = -9999.0f, ymin = 9999.0f, ymax = -9999.0f;
    for (const Vec3& p : v) {
        xmin = std::min(xmin, p.x - 1.0f);
        xmax = std::max(xmax, p.x + 1.0f);
        ymin = std::min(ymin, p.y - 1.0f);
        ymax = std::max(ymax, p.y + 1.0f);
    }
    // A box of more than 4096 pixels a side is no brush shape: it would cost a
    // 16-megabyte grid at every mouse move.
    if (!(xmax - xmin < 8192.0f && ymax - ymin < 8192.0f))
        return {};
    const int x0 = int(xmin), y0 = int(ymin);
    const int W = int(xmax) - x0, H = int(ymax) - y0;
    if (H < 1 || H > kMaxShapeGrid || W < 1 || W > kMaxShapeGrid)
        return {};
    std::vector<uint8_t> grid(size_t(W) * size_t(H), 0);
    for (int j = 0; j < H; ++j)
        for (int m = 0; m < W; ++m) {
            const Vec3 P(float(x0 + m) + 0.5f, float(y0 + j) + 0.5f, 0.0f);
            bool inside = true;
            if (convex) {
                for (int k = 0; k < n && inside; ++k) {
                    const Vec3& a = v[size_t(k)];
                    const Vec3 E = v[size_t((k + 1) % n)] - a;
                    // Strictly greater, so a pixel centre lying exactly on an edge is outside. For
                    // the edge (6, 7) to (14, 7) with f = 1, the centre (6.5, 7.5) gives 0.5 * 8 -
                    // 0.5 * 0 = 4 and passes.
                    inside = ((P.y - a.y) * E.x - (P.x - a.x) * E.y) * f > 0.0f;
                }
            } else {
                inside = Util::pointInsidePolygon(P, v.data(), n);
            }
            grid[size_t(j) * size_t(W) + size_t(m)] = inside ? 1 : 0;
        }
    // The interior becomes 2, and the collecting loop takes only cells equal to 1, which leaves
    // the ring.
    if (!filled)
        markInterior(grid, W, H, [](uint8_t c) { return c != 0; }, 2);
    std::vector<IVec2> out;
    for (int j = 0; j < H; ++j)
        for (int m = 0; m < W; ++m)
            if (grid[size_t(j) * size_t(W) + size_t(m)] == 1)
                out.push_back(IVec2(x0 + m, y0 + j));
    return out;
}

// Along x the ellipse is a.x cos t + b.x sin t, which is extreme where tan t = b.x / a.x, and
// likewise for y. Returns the two x extremes, then the two y extremes. With a.x = 3 and b.x = 4,
// t1 = acos(0.6) and the point lies 1.8 + 3.2 = 5 from the centre.
std::vector<Vec3> PixelBrush::ellipseExtremes(Vec3 c, Vec3 a, Vec3 b)
{
    auto angle = [](float p, float q) {
        // When neither axis has a part in this coordinate, d is zero and the angle falls back to 0
        // instead of dividing by zero.
        const double d = double(p) * p + double(q) * q;
        return std::acos(d > 0.0 ? std::sqrt(double(p) * p / d) : 1.0);
    };
    double t1 = angle(a.x, b.x), t2 = angle(a.y, b.y);
    // acos of a magnitude loses the signs of a and b. If the derivative at t1 is not near zero the
    // signs differ, and the mirrored angle is the right one. For y the mirrored angle is also
    // turned by half a circle, which only swaps the two opposite points.
    if (std::fabs(std::cos(t1) * b.x - std::sin(t1) * a.x) > 0.01)
        t1 = -t1;
    if (std::fabs(std::cos(t2) * b.y - std::sin(t2) * a.y) > 0.01)
        t2 = double(kPiShort) - t2;
    auto at = [&](double t) { return c + a * float(std::cos(t)) + b * float(std::sin(t)); };
    // Half a pixel toward the centre, in the axis the point is extreme in.
    auto inX = [&](Vec3 p) { return Vec3(p.x > c.x ? p.x - 0.5f : p.x + 0.5f, p.y, p.z); };
    auto inY = [&](Vec3 p) { return Vec3(p.x, p.y > c.y ? p.y - 0.5f : p.y + 0.5f, p.z); };
    return {inX(at(t1)), inX(at(t1 + kPiShort)), inY(at(t2 + kPiShort)), inY(at(t2))};
}

// Walks the ellipse in very small angle steps, adds up the distance covered and stamps whenever it
// reaches the spacing. Positions are relative to (minX, minY), which is why the snap targets get
// that corner back as their shift.
std::vector<SelectionPixel> PixelBrush::getSubpixelEllipse(Vec3 centre, Vec3 axisA, Vec3 axisB, float spacing)
{
    ScopedBlock block("getSubpixelEllipse");
    const float p = axisB.length(), q = axisA.length();
    if (p < 1.0f || q < 0.1f)
        return {};
    spacing = std::max(spacing, 0.1f);
    const PixelSharedInfo info = gatherSharedData();
    const float hardness = currentBrush(true).hardness;
    const Vec4 color = strokeColor();
    const float perimeter = (3.0f * (p + q) - std::sqrt((3.0f * q + p) * (3.0f * p + q))) * kPiShort;
    // The spacing is adjusted so that a whole number of stamps fits round the perimeter and no odd
    // gap is left at the end. A circle of radius 10 has perimeter 62.83; at spacing 4 that gives
    // 16 stamps, 3.927 apart.
    const int k = std::max(1, int(std::roundf(perimeter / spacing)));
    const float s = perimeter / float(k);
    // Makes 32 samples per pixel of the longer axis, so neighbouring samples are at most about 0.2
    // pixels apart.
    const float dTheta = 6.28318f / (2.0f * std::max(p, q)) * 0.0625f;
    const Vec3 c(centre.x - float(info.minX), centre.y - float(info.minY), 0.0f);
    Vec3 prev = c + Vec3(axisA.x, axisA.y, 0.0f);
    float acc = s;
    std::vector<SelectionPixel> out;
    for (int m = 0;; ++m) {
        const float theta = float(m) * dTheta;
        if (!(theta < 6.28318f))
            break;
        const float ct = std::cos(theta), st = std::sin(theta);
        const Vec3 P(c.x + ct * axisA.x + st * axisB.x, c.y + ct * axisA.y + st * axisB.y,
                     centre.z + ct * axisA.z + st * axisB.z);
        const float d = std::hypot(P.x - prev.x, P.y - prev.y);
        const float next = m == 0 ? acc : acc + d;
        // Stamps also when this sample is within half a step of the target, as the next one would
        // be further off. The remainder, possibly negative, carries over so errors do not add up.
        // In the radius 10 example every twentieth of the 320 samples is stamped.
        if (next >= s || m == 0 || d * 0.5f > std::fabs(next - s)) {
            acc = next - s;
            gCurrentStroke.push_back(shapeStrokePoint(color, P, hardness, strokePointTime()));
            out.push_back(SelectionPixel{int16_t(P.x), int16_t(P.y), 1.0f});
        } else {
            acc = next;
        }
        prev = P;
    }
    setShapeSnapTargets(info, ellipseExtremes(c, axisA, axisB), Vec3(float(info.minX), float(info.minY), 0.0f));
    return out;
}

// Maps each pixel centre back to the unit circle and keeps those inside. An outline then loses its
// interior and replaces gCurrentStroke, while a filled ellipse leaves gCurrentStroke alone.
std::vector<SelectionPixel> PixelBrush::getPixelPerfectEllipse(Vec3 centre, Vec3 axisA, Vec3 axisB, bool filled)
{
    ScopedBlock block("getPixelPerfectEllipse");
    const float la = axisA.length(), lb = axisB.length();
    if (lb < 0.1f || la < 0.1f)
        return {};
    const Vec3 Ah(axisA.x / la, axisA.y / la, 0.0f), Bh(axisB.x / lb, axisB.y / lb, 0.0f);
    const Vec3 sum = axisA + axisB, difference = axisA - axisB;
    const float diagonal = std::max(sum.length(), difference.length());
    // Written as a negated "less than" so that NaN is turned away too, before the conversion to
    // int.
    if (!(2.0f * diagonal + 3.0f < float(kMaxShapeGrid + 1)))
        return {};
    // The longer diagonal of A and B bounds the ellipse's reach from the centre. A (4, 0) and B
    // (0, 3) give a diagonal of 5 and a 13 by 13 grid.
    const int N = int(2.0f * diagonal + 3.0f);
    if (N < 1)
        return {};
    const PixelSharedInfo info = gatherSharedData();
    if (!info.image)
        return {};
    const float hardness = currentBrush(true).hardness;
    const Vec4 color = strokeColor();
    const int gx = int(std::roundf(centre.x - float(N / 2))), gy = int(std::roundf(centre.y - float(N / 2)));
    const int lx = gx - info.minX, ly = gy - info.minY;
    // The unit circle's (u, v) of a pixel centre: the inverse of the map u A + v B + c, in x and y.
    const double det = double(axisA.x) * axisB.y - double(axisA.y) * axisB.x;
    std::vector<uint8_t> grid(size_t(N) * size_t(N), 0);
    // Parallel axes enclose no area and cannot be inverted; the grid then stays empty.
    if (det != 0.0)
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                const double px = gx + 0.5 + i - centre.x, py = gy + 0.5 + j - centre.y;
                // With centre (10, 10), A (4, 0) and B (0, 3), pixel (13, 10) has u = 0.875 and v
                // = 0.167, a sum of squares near 0.79, and is set; pixel (13, 12) gives about 1.46
                // and is not.
                const double u = (px * axisB.y - py * axisB.x) / det, v = (py * axisA.x - px * axisA.y) / det;
                grid[size_t(j) * size_t(N) + size_t(i)] = u * u + v * v < 1.0 ? 1 : 0;
            }
    // The smaller distance from one axis's tip to the line of the other. Below one pixel, pixel
    // centres can miss the shape: an outline then keeps every set pixel, and a fill closes
    // single-cell holes with the value 3.
    const float thickness = std::min(std::fabs(Ah.x * axisB.y - Ah.y * axisB.x), std::fabs(Bh.y * axisA.x - Bh.x * axisA.y));
    if (thickness >= 1.0f && !filled)
        markInterior(grid, N, N, [](uint8_t c) { return c != 0; }, 2);
    else if (thickness < 1.0f && filled)
        markInterior(grid, N, N, [](uint8_t c) { return c == 0; }, 3);
    const bool wrap = filled && layerTilingMode() == 1;
    int i0 = 0, i1 = N, j0 = 0, j1 = N;
    // A fill without wrapping is clipped by narrowing the loops to the image, so no pixel needs
    // its own bounds test.
    if (filled && !wrap) {
        i0 = std::max(0, -lx);
        i1 = std::min(N, info.width - lx);
        j0 = std::max(0, -ly);
        j1 = std::min(N, info.height - ly);
    }
    std::vector<SelectionPixel> out;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            // Odd values are drawn: 1 is inside and 3 a closed hole, while 2 is cleared interior.
            if (!(grid[size_t(j) * size_t(N) + size_t(i)] & 1))
                continue;
            IVec2 p(lx + i, ly + j);
            if (wrap)
                p = IVec2(pmod(p.x, info.width), pmod(p.y, info.height));
            out.push_back(SelectionPixel{int16_t(p.x + info.minX), int16_t(p.y + info.minY), 1.0f});
        }
    if (!filled) {
        const float time = strokePointTime();
        gCurrentStroke.resize(out.size());
        for (size_t k = 0; k < out.size(); ++k)
            gCurrentStroke[k] = shapeStrokePoint(
                color, Vec3(float(out[k].x - info.minX), float(out[k].y - info.minY), 0.0f), hardness, time);
    }
    setShapeSnapTargets(info, ellipseExtremes(centre, axisA, axisB), Vec3());
    return out;
}
