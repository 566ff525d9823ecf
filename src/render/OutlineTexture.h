#pragma once
// The colours of a cell store's outline slots packed into an image, one pixel per
// slot, so that an effect can process them like pixels: slot k mod 30 of the
// (k div 30)-th cell in the map's key order is pixel k, row by row.
#include "document/OutlineMap.h"
#include "foundation/ImageData.h"

#include <cstdint>

namespace OutlineTexture {

// Near-square for few slots (at least 4 wide), 1024 wide from 4096 slots on.
QMath::IVec2 sizeFor(int64_t slots);
// Every slot of every cell of the map; the pixels past the last slot are transparent.
ImageData pack(const OutlineMap& outlines);
// The image's pixels back as the colours of the slots holding a line, in pack's order;
// false, the map unchanged, when the image is not of the map's size.
bool unpack(const ImageData& image, OutlineMap& outlines);

} // namespace OutlineTexture
