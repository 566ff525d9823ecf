#pragma once
// Multi-image files written by ImageMagick's own coders, as another program would
// write them: a GIF's frames or a PSD's layers, each a small plain shade.
#include "io/MagickBridge.h"
#include "support/TestFiles.h"

#include <string>
#include <vector>

namespace testfiles {

// Writes the images as one file of the coder ("GIF", "PSD") below the temporary home; its path.
inline std::string writeWithMagick(std::vector<Magick::Image> images, const std::string& coder, const std::string& name)
{
    MagickBridge::init();
    for (Magick::Image& image : images)
        image.magick(coder);
    Magick::Blob blob;
    Magick::writeImages(images.begin(), images.end(), &blob, true);
    const std::string path = inHome("pictures/" + name);
    writeFile(path, std::string(static_cast<const char*>(blob.data()), blob.length()));
    return path;
}

// A 4 x 4 image of one opaque grey shade.
inline Magick::Image shade(int value)
{
    MagickBridge::init();
    std::vector<unsigned char> rgba(4 * 4 * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = static_cast<unsigned char>(value);
    Magick::Image image = MagickBridge::fromRGBA(rgba.data(), 4, 4);
    image.page(Magick::Geometry(4, 4, 0, 0));
    return image;
}

// count shades 20 apart, from black.
inline std::vector<Magick::Image> shades(int count)
{
    std::vector<Magick::Image> images;
    for (int i = 0; i < count; ++i)
        images.push_back(shade(20 * i));
    return images;
}

} // namespace testfiles
