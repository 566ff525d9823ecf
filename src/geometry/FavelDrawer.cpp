#include "geometry/FavelDrawer.h"

#include "document/Favels.h"

#include <cstdlib>

namespace {

// The hexagon stands on a corner: circumradius 2/3, corners from the upper right
// counter-clockwise.
const QMath::Vec3 kCorners[6] = {
    {0.57735026f, 0.33333334f, 0},  {0.0f, 0.6666667f, 0},   {-0.57735026f, 0.33333334f, 0},
    {-0.57735026f, -0.33333334f, 0}, {0.0f, -0.6666667f, 0}, {0.57735026f, -0.33333334f, 0},
};

// The top corner of row 0, slightly below 2/3.
constexpr float kUntrimmedTop = 0.66666f;

} // namespace

QMath::Vec3 FavelDrawer::getPosForFavel(int x, int y)
{
    const float shift = getRowOffset() * float(std::abs(y % 2));
    return QMath::Vec3((float(x) + shift) * getColumnWidth(), -float(y), 0);
}

QMath::Vec3 FavelDrawer::getFavelPoint(int k, int x, int y)
{
    return k >= 0 && k < 6 ? kCorners[k] : QMath::Vec3();
}

QMath::Vec3 FavelDrawer::getCanvasTopLeft()
{
    if (FavelApp::instance().getDocData().trimCanvasBorder)
        return QMath::Vec3(0, 0, 0);
    return QMath::Vec3(-0.5f * getColumnWidth(), kUntrimmedTop, 0);
}

QMath::Vec3 FavelDrawer::_getCanvasSize()
{
    const DocData& doc = FavelApp::instance().getDocData();
    const float w = getColumnWidth();
    if (doc.trimCanvasBorder)
        return QMath::Vec3(w * (float(doc.x1) - 0.5f), float(doc.y1) - 1.0f, 0);
    return QMath::Vec3(w * (float(doc.x1) + 0.5f), float(double(doc.y1) + 1.0 / 3.0), 0);
}
