// The box around the selection: its outline's points, or the pixel selection's box on
// an image cel, optionally through the current layer's transform.
#include "geometry/FavelDrawer.h"

#include "brush/PixelBrush.h"
#include "document/Document.h"
#include "foundation/Loggin.h"

#include <algorithm>

namespace {

using Bounds = std::pair<QMath::Vec3, QMath::Vec3>;

// Top-left corner (minimum x, maximum y) and size of the points, each mapped when asked.
template <typename Points>
Bounds boxAround(const Points& points, const QMath::Matrix* transform)
{
    float minX = 9999.0f, minY = 9999.0f, maxX = -9999.0f, maxY = -9999.0f;
    for (QMath::Vec3 p : points) {
        if (transform)
            p = transform->xformPt(p);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {QMath::Vec3(minX, maxY, 0.0f), QMath::Vec3(maxX - minX, maxY - minY, 0.0f)};
}

} // namespace

Bounds FavelDrawer::getSelectionBounds(bool transformed)
{
    ScopedBlock block("getSelectionBounds");
    DrawerContext& ctx = context();
    const QMath::Matrix* transform = transformed ? &ctx.currentLayerTransform() : nullptr;
    if (ctx.imageCelSelected() && mSelectionOutline.empty()) {
        if (!PixelBrush::hasPixelSelection())
            return {QMath::Vec3(), QMath::Vec3()};
        const QMath::Vec4 r = PixelBrush::getSelectionBounds(false);
        if (!transformed)
            return {QMath::Vec3(r.x, r.y, 0.0f), QMath::Vec3(r.z, r.w, 0.0f)};
        const QMath::Vec3 corners[] = {QMath::Vec3(r.x, r.y, 0.0f), QMath::Vec3(r.x + r.z, r.y, 0.0f),
                                       QMath::Vec3(r.x, r.y - r.w, 0.0f), QMath::Vec3(r.x + r.z, r.y - r.w, 0.0f)};
        return boxAround(corners, transform);
    }
    if (mSelectionOutline.empty())
        return {QMath::Vec3(), QMath::Vec3()};
    return boxAround(mSelectionOutline, transform);
}
