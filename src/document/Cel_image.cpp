// STAND-IN: for the image cel's placement, trimming and GL textures (the image-cel
// code with its layer settings and texture uploads). Images sit at 6 pixels per
// cell from the canvas area's top-left corner; nothing is trimmed or uploaded.
#include "document/Cel.h"

#include "document/CelDocument.h"

namespace {

constexpr float kPixelsPerCell = 6.0f;

} // namespace

QMath::Matrix Cel::getImageTransform(int conversion)
{
    QMath::Matrix m;
    const ImageData* picture = image();
    if (!picture || picture->width == 0 || picture->height == 0)
        return m;
    const QMath::Vec4 area = celDocument().getCanvasArea();
    const float w = float(picture->width), h = float(picture->height);
    const bool withOffset = conversion != 1;
    const float x = area.x + (withOffset ? picture->offsetX : 0) / kPixelsPerCell;
    const float y = area.y - (withOffset ? picture->offsetY : 0) / kPixelsPerCell;
    const float sx = w / kPixelsPerCell, sy = h / kPixelsPerCell;
    if (conversion == 2) {
        m[0] = sx;
        m[5] = sy;
        m[12] = x;
        m[13] = y - sy;
        return m;
    }
    m[0] = sx / w;
    m[5] = -sy / h;
    m[12] = x + 0.5f * sx / w;
    m[13] = y - 0.5f * sy / h;
    return m;
}

bool Cel::trimImage(bool clampToCanvas)
{
    return false;
}

QMath::Vec4 Cel::imagePreciseBounds()
{
    const ImageData* picture = image();
    if (!picture)
        return celDocument().getCanvasArea();
    const QMath::Matrix m = getImageTransform(0);
    const QMath::Vec3 a = m.xformPt(QMath::Vec3(-0.5f, -0.5f, 0));
    const QMath::Vec3 b = m.xformPt(QMath::Vec3(picture->width - 0.5f, picture->height - 0.5f, 0));
    mPreciseBounds = QMath::Vec4(a.x, a.y, b.x - a.x, a.y - b.y);
    return mPreciseBounds;
}

void Cel::releaseTextures()
{
}
