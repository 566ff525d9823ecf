// A layer's colour at a canvas point, which the fast layer picking reads.
#include "document/Layer.h"

#include "document/Cel.h"

QMath::Vec4 Layer::getColorAtCanvasPos(QMath::Vec3 p, float frame)
{
    Cel* cel = getCelAtFrame(int(frame + 0.0001f));
    if (!cel)
        return QMath::Vec4();
    // The point comes with y down, as the cel takes it; the transform has y up.
    QMath::Vec3 local = getTransformf(frame, true).inverse().xformPt(QMath::Vec3(p.x, -p.y, p.z));
    local.y = -local.y;
    return cel->getColorAtPos(local);
}
