#pragma once
// Files that hold several images, written from the export's finished images: the
// layered Photoshop file, the sprite sheet and the Windows icon. Every file is
// written whole or not at all (a failed write leaves the old file).
#include "io/ImageLayer.h"

#include <Magick++.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Util {

// The layer as the Photoshop writer hands it to ImageMagick: 8-bit true colour with
// alpha, labelled with the layer's name, at 72 pixels per inch.
Magick::Image photoshopLayerImage(const ImageLayer& layer);
// Element 0 is the composite, the others the layers in order, with their blend
// modes, opacities and visibility. False when the file could not be made or written.
bool writePhotoshopFile(std::vector<ImageLayer> layers, std::string path);
// The frames in a grid of rows (fewer when there are fewer frames), left to right
// from the top, over the background (RGBA bytes from the lowest). The sheet is built
// in buffer when given (it must hold the whole sheet), which the call frees. False,
// with an alert, when a frame differs from the first in size or the file was not written.
bool writeSpriteSheet(std::vector<ImageLayer> frames, std::string path, int rows, unsigned char* buffer,
                      uint32_t background);
// One 256 x 256 PNG picture of the image.
bool writeICOFile(ImageData image, std::string path);
// The first index at or after start where the pattern begins; -1 when there is none
// or the arguments leave no room for it.
int findInBinary(const unsigned char* data, int dataLength, const unsigned char* pattern, int patternLength,
                 int start);

} // namespace Util
