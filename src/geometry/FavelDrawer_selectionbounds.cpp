// The box around the cell selection, from the corners of every selected cell.
#include "geometry/FavelDrawer.h"

#include "document/Favels.h"

#include <algorithm>
#include <limits>

std::pair<QMath::Vec3, QMath::Vec3> FavelDrawer::getSelectionBounds(bool)
{
    const std::vector<ZizIndex>& cells = FavelApp::instance().getSelectedFavels();
    if (cells.empty())
        return {QMath::Vec3(), QMath::Vec3()};
    const float inf = std::numeric_limits<float>::infinity();
    float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (const ZizIndex& cell : cells) {
        const QMath::Vec3 centre = getPosForFavel(cell.x, cell.y);
        for (int k = 0; k < getNumPoints(); ++k) {
            const QMath::Vec3 corner = centre + getFavelPoint(k, cell.x, cell.y);
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
    }
    return {QMath::Vec3(minX, maxY, 0.0f), QMath::Vec3(maxX - minX, maxY - minY, 0.0f)};
}
