// A layer's colour at a canvas point, which the fast layer picking reads.
#include "document/Layer.h"

#include "document/Cel.h"

QMath::Vec4 Layer::getColorAtCanvasPos(QMath::Vec3 p, float frame)
{
    Cel* cel = getCelAtFrame(int(frame + 0.0001f));
    if (!cel)
        return QMath::Vec4();
    return cel->getColorAtPos(getTransformf(frame, true).inverse().xformPt(p));
}
