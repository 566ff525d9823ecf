#include "render/ClipboardPicture.h"

#include <algorithm>
#include <cmath>

namespace {

int roundUpToEven(double side)
{
    const int whole = int(side);
    return whole + (whole & 1);
}

} // namespace

ClipboardPicture ClipboardPicture::fit(float boxWidth, float boxHeight, float zoom)
{
    if (!(zoom > 0.0f) || !std::isfinite(zoom) || !std::isfinite(boxWidth) || !std::isfinite(boxHeight))
        return ClipboardPicture();
    // In doubles: a box of any size shrinks to the limit, the longer side exactly.
    double w = std::trunc(std::fabs(double(boxWidth)) * zoom);
    double h = std::trunc(std::fabs(double(boxHeight)) * zoom);
    double z = zoom;
    const double larger = std::max(w, h);
    if (larger > kMaxSide) {
        const double shrink = larger / kMaxSide;
        w = w == larger ? kMaxSide : w / shrink;
        h = h == larger ? kMaxSide : h / shrink;
        z /= shrink;
    }
    return {roundUpToEven(w), roundUpToEven(h), float(z)};
}
