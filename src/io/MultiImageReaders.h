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
// The frames in order as a viewer shows them: each drawn over what the frames before
// it left (their disposals: left in place, restored to background or to the picture
// before them), covering the rectangles involved. An empty list, with the reason
// logged, when the file cannot be read, is damaged or too large.
std::vector<ImageData> readAnimatedGIF(std::string path);

} // namespace Util
