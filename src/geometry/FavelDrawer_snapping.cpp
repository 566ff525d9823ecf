// Snapping to the grid: line directions, transform steps, cell centres, corners,
// and the super-shape (the unit the grid repeats; for the hexagon the cell).
#include "geometry/FavelDrawer.h"

#include "document/Document.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// |dot| below which a direction is too far off to snap to.
constexpr float kMinSnapDot = 0.05f;
constexpr int kNoAxis = 9999;

// Half-way values round away from zero.
float roundTo(float value, float step)
{
    return std::round(value / step) * step;
}

// A rounded coordinate as a cell number, kept where int arithmetic stays defined.
int toCell(float v)
{
    return int(std::clamp(v, -1.0e9f, 1.0e9f));
}

} // namespace

std::vector<QMath::Vec3> FavelDrawer::getSnapAngles(QMath::IVec2, bool)
{
    std::vector<QMath::Vec3> directions;
    for (int k = 0; k < 3; ++k) {
        const float a = float(k * 1.0471966666666666);
        directions.emplace_back(std::cos(a), std::sin(a), 0.0f);
    }
    return directions;
}

QMath::Vec3 FavelDrawer::snapPointToZizAngle(QMath::Vec3 p, QMath::Vec3 origin, int& axis, bool anyShape, bool flag)
{
    // The super-shape lookup takes pointer space; these points are world space.
    const ZizIndex originShape = getSupershapeIndex(QMath::Vec3(origin.x, -origin.y, origin.z));
    if (!anyShape) {
        const ZizIndex pointShape = getSupershapeIndex(QMath::Vec3(p.x, -p.y, p.z));
        if (pointShape.x == originShape.x && pointShape.y == originShape.y)
            return p;
    }
    const QMath::IVec2 shape = anyShape ? QMath::IVec2(0, 0) : QMath::IVec2(originShape.x, originShape.y);
    std::vector<QMath::Vec3> directions = getSnapAngles(shape, flag);
    for (QMath::Vec3& v : directions)
        v.normalize();
    QMath::Vec3 u = p - origin;
    const float length = u.normalize();
    if (length == 0.0f)
        return p;
    int best = kNoAxis;
    float bestDot = 0.0f;
    if (axis == -1) {
        for (size_t k = 0; k < directions.size(); ++k) {
            const float dot = u.dot(directions[k]);
            if (std::fabs(dot) > std::fabs(bestDot)) {
                best = int(k);
                bestDot = dot;
            }
        }
    } else if (axis >= 0 && size_t(axis) < directions.size()) {
        best = axis;
        bestDot = u.dot(directions[size_t(axis)]);
    }
    axis = best;
    if (best == kNoAxis || std::fabs(bestDot) < kMinSnapDot)
        return origin;
    return origin + directions[size_t(best)] * (bestDot * length);
}

void FavelDrawer::snapFreeTransform(QMath::Vec3& position, float& angle, QMath::Vec3& scale, bool coarse)
{
    const float cw = getColumnWidth(), rh = getRowHeight();
    position.x = roundTo(position.x, coarse ? cw * 0.5f : cw * 0.25f);
    position.y = roundTo(position.y, coarse ? rh : rh * 0.5f);
    const float angleStep = !coarse ? 15.0f : getRowOffset() >= 0.1f ? 60.0f : 45.0f;
    angle = roundTo(angle, angleStep);
    // Tenths when growing; 6/7, 6/8, 6/9... when shrinking.
    for (float* s : {&scale.x, &scale.y})
        *s = std::fabs(*s) >= 1.0f ? std::round(*s * 10.0f) / 10.0f : 6.0f / std::round(6.0f / *s);
}

void FavelDrawer::snapLayerTransformToGrid(QMath::Vec3& position, float& angle, QMath::Vec3& scale)
{
    const float cw = getColumnWidth(), rh = getRowHeight();
    const float row = std::round(position.y / rh);
    position.y = row * rh;
    const bool offsetRows = getRowOffset() >= 0.1f;
    // An odd row shifts by half a column; the remainder keeps the row's sign.
    const float shift = offsetRows ? std::fmod(row, 2.0f) * (cw * 0.5f) : 0.0f;
    position.x = roundTo(position.x, cw) + shift;
    angle = roundTo(angle, offsetRows ? 60.0f : 90.0f);
    for (float* s : {&scale.x, &scale.y})
        *s = std::fabs(*s) > 0.5f ? std::round(*s) : 1.0f;
}

QMath::Vec3 FavelDrawer::snapToRotationAxis(QMath::Vec3 p)
{
    // The -0.01 terms send a point half-way between rows or columns to the lower one.
    const float row = std::round(-0.01f - p.y / getRowHeight());
    const float column = std::round(p.x / getColumnWidth() - std::fmod(row, 2.0f) * getRowOffset() - 0.01f);
    return calcPosForFavel(toCell(column), toCell(row));
}

QMath::Vec3 FavelDrawer::snapToVertex(QMath::Vec3 p)
{
    const Path path = pathAtPos(QMath::Vec3(p.x, -p.y, p.z), Path(), 9999.0f);
    if (path.segments.empty())
        return p;
    const QMath::Vec3 s = path.segments.front().start, e = path.segments.back().end;
    return (p - s).length() < (p - e).length() ? s : e;
}

ZizIndex FavelDrawer::getSupershapeIndex(QMath::Vec3 p)
{
    return getSupershapeIndexForZiz(indexAtPos(p));
}

ZizIndex FavelDrawer::getSupershapeIndexForZiz(QMath::IVec2 cell)
{
    ZizIndex z;
    z.x = cell.x;
    z.y = cell.y;
    if (currentWrapMode() == 1) {
        const QMath::IVec2 w = docData().wrapIndex(cell);
        z.index = w.x + w.y * GridLimits::width;
    } else {
        z.index = insideDocument(cell) ? cell.x + cell.y * GridLimits::width : -1;
    }
    return z;
}

QMath::Vec3 FavelDrawer::getSupershapePos(ZizIndex index)
{
    return getPosForFavel(index.x, index.y);
}
