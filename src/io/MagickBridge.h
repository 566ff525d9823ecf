#pragma once
// The program's only door to ImageMagick (the 16-bit build). Coders are always
// named explicitly, never picked by the library from a prefix or the content;
// resource limits are set before the first use; channels become 8 bits here.
#include "foundation/ImageData.h"

#include <Magick++.h>

#include <cstddef>
#include <string>
#include <vector>

namespace MagickBridge {

// Initialises the library and its resource limits once per process.
void init();

// The image as RGBA8: each channel quantum / 257, alpha from the opacity.
ImageData toImageData(Magick::Image& image);
// An image with a matte channel holding the RGBA8 pixels.
Magick::Image fromRGBA(const unsigned char* rgba, int width, int height);

// Reads every image in the bytes with the named coder only ("PSD", "GIF", ...).
// False, with the reason logged, when the coder refuses them or an image exceeds
// the limits.
bool readImages(const unsigned char* bytes, size_t length, const std::string& coder,
                std::vector<Magick::Image>& images);
// The size of the first image, from its header.
bool pingSize(const unsigned char* bytes, size_t length, const std::string& coder, int64_t& width,
              int64_t& height);

} // namespace MagickBridge
