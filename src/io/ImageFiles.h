#pragma once
// Single raster image files on disk: loading into ImageData and saving RGBA pixels.
#include "foundation/ImageData.h"

#include <string>

namespace Util {

// Saves the pixels as a .png or .jpg file (the extension decides), scaled unless
// scale is exactly 1 and flipped top to bottom when asked. False on failure, with
// an alert unless quiet or a script is running.
bool saveImage(const ImageData& image, std::string path, float scale = 1.0f, bool flip = false);
bool saveImage(const unsigned char* rgba, int width, int height, std::string path, float scale, bool flip,
               bool quiet);
// Kept for the callers that save debug snapshots; writes nothing.
void saveImageToDesktopOnlyInDebugMode(const ImageData& image, std::string name, bool);

// Loads an image file. The result is named after the path and carries the file's
// modification time (and, with keepFileBytes, its bytes as the compressed copy)
// also when it could not be decoded; a missing file gives an empty image.
ImageData loadImage(std::string path, bool keepFileBytes = false);
// The pixels of an image file in a new array the caller frees with delete[];
// null with a size of 0 x 0 when it cannot be loaded.
unsigned char* loadImge(std::string path, int& width, int& height);
// True when the image file holds more than the 8 bits a channel of our images (a
// 16-bit PNG), so that our pixels written back into it would lose depth.
bool imageFileIsDeeperThanOurs(const std::string& path);
// Loads an image file with ImageMagick, the coder named from the file's signature.
ImageData loadImageWithImageMagick(std::string path);

} // namespace Util
