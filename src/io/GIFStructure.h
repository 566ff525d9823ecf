#pragma once
// The block structure of a GIF file, walked without decoding its pixels, so that a
// damaged or oversized file is refused before a decoder allocates for it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GIFStructure {

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    // From the frame's graphic control block: 0 unspecified, 1 leave in place,
    // 2 restore to background, 3 restore the previous picture.
    int disposal = 0;
};

struct Layout {
    int width = 0, height = 0;
    std::vector<Frame> frames;
};

// The screen and every frame; false, with the reason, when the file is not a GIF,
// stops before its trailer or holds more frames than a document may.
bool read(const unsigned char* bytes, size_t length, Layout& layout, std::string& reason);

} // namespace GIFStructure
