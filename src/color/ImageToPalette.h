#pragma once
// A palette made from a picture: its colours reduced to a few by merging the closest
// ones, most used first.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <vector>

namespace Util {

// At most maxColors colours of the image, most used first. manyColors (pictures of
// more than 10,000 colours) takes a smaller, smoothly scaled sample and keeps rare colours.
std::vector<QMath::Vec4> imageToPalette(const ImageData& image, int maxColors, bool manyColors);

} // namespace Util
