#pragma once
// The image codec seam: every image the program decodes or encodes, from a file or
// from memory, goes through here. A decoder is chosen from an allow-list by the
// data's own signature, never by a guess of the library, and the size an image
// declares is checked before any pixels are allocated.
#include "foundation/ImageData.h"
#include "foundation/LoadBudget.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

// TIFF is read because undo records keep their pixel deltas as TIFF.
enum class ImageFileType { Unknown, PNG, JPEG, GIF, BMP, PSD, TIFF };

namespace ImageCodec {

// The largest image we decode, and the largest encoded image we read whole.
constexpr int64_t kMaxPixels = ImageData::kMaxPixels;
constexpr int kMaxSide = 1 << 16;
constexpr int64_t kMaxEncodedBytes = int64_t(512) << 20;
// What decoding takes a pixel: the decoder's own image, of up to 16 bits a
// channel, while it is copied into ours of 8 bits.
constexpr int64_t kDecoderBytesPerPixel = 8;
constexpr int64_t kImageBytesPerPixel = 4;

// The allow-listed type whose signature starts the bytes; Unknown for anything else.
ImageFileType sniffType(const unsigned char* bytes, size_t length);
// The coder name ("PNG", "JPEG", ...) Qt and ImageMagick know the type by.
const char* typeName(ImageFileType type);
bool sizeAllowed(int64_t width, int64_t height);
// The size the header of an allow-listed image declares, read without decoding it;
// false when the type's Qt reader cannot tell.
bool declaredSize(const unsigned char* bytes, size_t length, int64_t& width, int64_t& height);
// True when the header of an allow-listed image declares more than the 8 bits a
// channel our images keep (a 16-bit PNG): written back from ours, it would lose depth.
bool declaresDeeperChannels(const unsigned char* bytes, size_t length);

// Adds to the budget what decoding the bytes takes, from the size their header
// declares: our image kept (with as many copies of its pixels as the load keeps in
// all), the decoder's in passing. Nothing when no decoder can tell the size, and
// then none decodes them either.
void chargeDecode(const unsigned char* bytes, size_t length, LoadBudget& budget, int keptCopies = 1);

// Decodes the bytes with the decoder their type calls for (Qt's, then ImageMagick
// where Qt cannot). An image whose decoding alone would pass a load's budget is
// refused from its header. The result has no compressed copy; without pixels on failure.
ImageData decode(const unsigned char* bytes, size_t length);

// The bytes as an RGBA8 QImage, without a copy; the buffer must outlive it.
QImage wrapRGBA(const unsigned char* rgba, int width, int height);
// A copy of any QImage as an RGBA8 image, converted a band of rows at a time;
// without pixels when too large.
ImageData fromQImage(const QImage& image);

} // namespace ImageCodec

namespace Util {

// Decodes an image file held in memory. The result keeps a copy of the bytes as
// its compressed copy, also when no decoder accepted them; null bytes give an
// empty image.
ImageData uncompressImage(const unsigned char* bytes, unsigned int length);
// Decodes with ImageMagick, the coder named explicitly from the bytes' signature.
ImageData uncompressImageWithImageMagick(const unsigned char* bytes, unsigned int length);
// Decodes the compressed copy of src, keeping its name, file time and offset.
ImageData uncompressAndCopyImage(const ImageData& src);

// The pixels encoded in the format ("png", "tiff", "jpg") as a new array and its
// length; null with length 0 when the encoder produced nothing.
unsigned char* compressImage(const unsigned char* rgba, int width, int height, std::string format,
                             unsigned int& length);
// Replaces the image's compressed copy with its pixels encoded in the format;
// the image is unchanged when it has no pixels or the encoder produced nothing.
void compressImage(ImageData& image, std::string format);

} // namespace Util
