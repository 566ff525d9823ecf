#pragma once
// Files that hold several images: the layers of a Photoshop file and the frames
// of an animated GIF, read with ImageMagick.
#include "foundation/ImageData.h"

#include <string>
#include <vector>

namespace Util {

enum class MultiImageKind { None, GIF, PSD };
// A GIF or a PSD by the file's extension (in any case) or by its first bytes.
MultiImageKind multiImageKind(const std::string& path);

// The layers in file order, each placed on a transparent image of the canvas size
// (the composite is left out); an empty list when the file cannot be read.
std::vector<ImageData> readPSD(std::string path);
// The frames in order at their own offsets; a frame that follows one left in place
// is drawn over it. An empty list when the file cannot be read.
std::vector<ImageData> readAnimatedGIF(std::string path);

} // namespace Util
