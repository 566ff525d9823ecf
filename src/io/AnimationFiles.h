#pragma once
// Animated GIF and animated PNG files written from an export's frames.
#include "io/ImageLayer.h"

#include <string>
#include <vector>

namespace Util {

// STAND-IN: for the animation writers, which come with the animation files: none can
// write yet, so the engine refuses those exports before it renders.
bool canWriteAnimatedFiles();
// The frames at fps as an animated GIF, or an animated PNG for a path ending in png.
bool writeAnimatedGIF(std::vector<ImageLayer> frames, std::string path, float fps, bool loop, bool optimize);

} // namespace Util
