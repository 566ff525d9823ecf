#pragma once
// Single raster image files on disk: loading into ImageData and saving RGBA pixels.
#include "document/ImageData.h"

#include <QByteArray>

#include <cstdint>
#include <string>

namespace Util {

// How writing a file ended.
enum class FileWriteResult { Written, CouldNotOpen, WriteFailed };

// Writes the bytes to a temporary file beside the path and renames it over the
// path only when every write succeeded, so a failed save leaves the old file whole.
FileWriteResult writeFileAtomically(const std::string& path, const char* bytes, int64_t size);
// The whole file, when it opens and holds at most maxBytes.
bool readWholeFile(const std::string& path, int64_t maxBytes, QByteArray& bytes);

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
// Loads an image file with ImageMagick, the coder named from the file's signature.
ImageData loadImageWithImageMagick(std::string path);

} // namespace Util
