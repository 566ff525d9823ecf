#pragma once
// Independent readers of the animation files: animated PNG walked chunk by chunk
// with every frame decoded by libpng, GIF decoded by giflib, both composed onto a
// canvas as a viewer plays them.
#include "foundation/ImageData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testanim {

struct PNGChunk {
    std::string type;
    std::string data;
    bool crcOk = false;
};

// One frame as the file places it.
struct PlacedFrame {
    ImageData image; // RGBA, offset within the canvas
    int delay = 0;   // hundredths for GIF, the numerator for APNG
    int delayDen = 0;
    // After the frame is shown: 0 leave it, 1 clear its rectangle, 2 restore what was under it.
    int dispose = 0;
    bool blendOver = true;
};

struct Animation {
    int width = 0, height = 0;
    std::vector<PlacedFrame> frames;
    bool ok = false;
};

uint32_t be32(const std::string& b, size_t at);
// Every chunk after the signature; empty when the signature is wrong or a chunk is cut.
std::vector<PNGChunk> pngChunks(const std::string& file);
// The frames of an animated PNG, each decoded by libpng from its own PNG.
Animation readAPNG(const std::string& file);
// The frames of a GIF as giflib decodes them.
Animation readGIF(const std::string& path);
// What a viewer shows at each frame.
std::vector<ImageData> compose(const Animation& animation);
// The RGBA word of the pixel, 0 outside the image.
uint32_t pixelAt(const ImageData& image, int x, int y);

} // namespace testanim
