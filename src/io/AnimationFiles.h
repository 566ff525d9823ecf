#pragma once
// Animated GIF and animated PNG files written from an export's frames, and the
// reduction of a frame list to what changes from frame to frame.
#include "foundation/BinaryData.h"
#include "io/ImageLayer.h"

#include <string>
#include <vector>

namespace Util {

// The frames at fps as an animated GIF, or an animated PNG for a path ending in png
// (any case); with deltas the frames are reduced first. Frames without pixels are
// left out and the others are cut to the first frame's rectangle. Written whole or
// not at all: false leaves the previous file.
bool writeAnimatedGIF(std::vector<ImageLayer> frames, std::string path, float fps, bool loop, bool deltas);
bool writeAnimatedPNG(std::vector<ImageLayer> frames, std::string path, float fps, bool loop, bool deltas);
// An fcTL chunk without its length: the type, the 26 data bytes and the CRC.
BinaryData getPNGFCTL(int sequence, int width, int height, int x, int y, int delayNum, int delayDen, int disposeOp,
                      int blendOp);
// Each frame after the first becomes what changed since the one before it: a 1 x 1
// transparent frame when nothing did, the changed rectangle with unchanged pixels
// transparent when only colours did, the whole frame when any alpha did. The frame
// before is marked to stay under it where it shows through.
void createDeltas(std::vector<ImageLayer>& frames);

// The delays the files can hold for a frame rate; a rate at or below 0 gets the longest.
int gifDelayFor(float fps);
int apngDelayFor(float fps);
// The frames a writer puts in its file: compressed-only frames decoded, frames
// without pixels left out, reduced with deltas, then cut to the first frame's
// rectangle with offsets from its corner (a frame outside it becomes 1 x 1).
std::vector<ImageLayer> framesToWrite(std::vector<ImageLayer> frames, bool deltas);

} // namespace Util
