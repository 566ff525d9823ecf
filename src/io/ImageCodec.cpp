/*
 * Turns encoded image bytes into RGBA ImageData and back. The type is sniffed from the leading
 * bytes, the size is read from the header and checked against the limits, and only then does Qt or
 * ImageMagick decode. Qt goes first except for TIFF, and ImageMagick is tried when Qt fails,
 * though not for GIF. The Util functions wrap this for callers that also keep the encoded bytes
 * with the image. The charging and size functions let a load add up its memory before anything is
 * decoded.
 */
#include "io/ImageCodec.h"

#include "foundation/Loggin.h"
#include "io/MagickBridge.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

namespace {

// TooLarge is kept apart from Failed because only Failed leads to a second decoder; an image
// refused for its size must not be offered to the next one.
enum class DecodeResult { Decoded, TooLarge, Failed };

// Rows converted at a time, so that a decoded image exists in 32 bits only once, as ours.
constexpr int kConvertedRows = 64;

// The length is tested first, so memcmp doesn't read past a short buffer.
bool startsWith(const unsigned char* bytes, size_t length, const char* signature, size_t n)
{
    return length >= n && std::memcmp(bytes, signature, n) == 0;
}

void reportRefusedSize(int64_t width, int64_t height)
{
    Loggin::instance()(LOG_WARN, "Refusing to decode an image of %lld x %lld pixels: %s\n",
                       static_cast<long long>(width), static_cast<long long>(height),
                       width > 0 && height > 0 ? "too large" : "it has no size");
}

// The kept bytes are charged once per copy and the decoder's own memory once in total. A copy
// count below 1 is treated as 1. Callers check sizeAllowed first, since a negative side would turn
// into a huge unsigned number.
void chargePixels(int64_t width, int64_t height, LoadBudget& budget, int keptCopies = 1)
{
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    budget.keep(pixels * ImageCodec::kImageBytesPerPixel * uint64_t(std::max(keptCopies, 1)));
    budget.pass(pixels * ImageCodec::kDecoderBytesPerPixel);
}

// Within the size limits, and its decoding alone within a load's budget.
bool decodable(int64_t width, int64_t height)
{
    const bool allowed = ImageCodec::sizeAllowed(width, height);
    // A fresh budget asks whether this image would fit with nothing else loaded; the caller's
    // running total plays no part.
    LoadBudget alone;
    if (allowed)
        chargePixels(width, height, alone);
    if (allowed && alone.fits())
        return true;
    reportRefusedSize(width, height);
    return false;
}

// Qt's reader of exactly this type over the bytes, which must outlive it.
struct TypedReader {
    // fromRawData wraps the bytes without copying them. The order of the members matters: the
    // buffer points to data and the reader to the buffer, so data is built first and destroyed
    // last. Callers compare the length with kMaxEncodedBytes beforehand, as it is narrowed to int
    // here.
    TypedReader(const unsigned char* bytes, size_t length, ImageFileType type)
        : data(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), int(length)))
        , buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(QByteArray(ImageCodec::typeName(type)).toLower());
        // With detection off, Qt can't pick another format's reader than the one that was sniffed.
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
    }

    QByteArray data;
    QBuffer buffer;
    QImageReader reader;
};

DecodeResult decodeWithQt(const unsigned char* bytes, size_t length, ImageFileType type, ImageData& out)
{
    TypedReader typed(bytes, length, type);
    QImageReader& reader = typed.reader;
    // The header's size, before the decoder allocates anything.
    const QSize size = reader.size();
    // An unreadable header counts as Failed and not as TooLarge, so that ImageMagick can still try
    // the file.
    if (!size.isValid())
        return DecodeResult::Failed;
    if (!decodable(size.width(), size.height()))
        return DecodeResult::TooLarge;
    QImage image;
    if (!reader.read(&image))
        return DecodeResult::Failed;
    out = ImageCodec::fromQImage(image);
    // Reading can succeed and the conversion to RGBA still fail, so the pixels decide the result.
    return out.pixels ? DecodeResult::Decoded : DecodeResult::Failed;
}

DecodeResult decodeWithMagick(const unsigned char* bytes, size_t length, ImageFileType type, ImageData& out)
{
    const std::string coder = ImageCodec::typeName(type);
    int64_t width = 0, height = 0;
    // The ping supplies the size for the limit check, which has to come before readImages decodes
    // the picture.
    if (!MagickBridge::pingSize(bytes, length, coder, width, height))
        return DecodeResult::Failed;
    if (!decodable(width, height))
        return DecodeResult::TooLarge;
    std::vector<Magick::Image> images;
    if (!MagickBridge::readImages(bytes, length, coder, images))
        return DecodeResult::Failed;
    // Only the first image is used when the file holds several. readImages has to deliver at least
    // one when it reports success.
    out = MagickBridge::toImageData(images.front());
    return out.pixels ? DecodeResult::Decoded : DecodeResult::Failed;
}

// Qt cannot decode every variant of these; ImageMagick gets a second try. GIF
// has no second try: Qt's reader is complete, and animations have their own reader.
bool hasFallback(ImageFileType type)
{
    return type != ImageFileType::GIF && type != ImageFileType::Unknown;
}

// An image without pixels that can still own a compressed copy.
ImageData failedImage()
{
    return ImageData(nullptr, 0, 0, false);
}

ImageData keepingCopyOf(ImageData image, const unsigned char* bytes, unsigned int length)
{
    // An image without shared storage can't own the compressed copy, so it is replaced by one
    // marked invalid that can. The caller then gets the encoded bytes even when decoding failed.
    if (!image.shared)
        image = failedImage();
    // At least one byte is allocated, so an empty input still has a copy. If the allocation fails,
    // the image is returned without one.
    auto* copy = new (std::nothrow) unsigned char[length > 0 ? length : 1];
    if (copy) {
        std::memcpy(copy, bytes, length);
        image.setCompressed(copy, length);
    }
    return image;
}

} // namespace

namespace ImageCodec {

ImageFileType sniffType(const unsigned char* bytes, size_t length)
{
    if (!bytes)
        return ImageFileType::Unknown;
    if (startsWith(bytes, length, "\x89PNG\r\n\x1a\n", 8))
        return ImageFileType::PNG;
    if (startsWith(bytes, length, "\xFF\xD8\xFF", 3))
        return ImageFileType::JPEG;
    if (startsWith(bytes, length, "GIF87a", 6) || startsWith(bytes, length, "GIF89a", 6))
        return ImageFileType::GIF;
    // Two letters are a weak signature, so a minimum length is asked for as well.
    if (startsWith(bytes, length, "BM", 2) && length >= 26)
        return ImageFileType::BMP;
    // The signature contains a zero byte, where strlen would stop; this is why the lengths are
    // passed as numbers.
    if (startsWith(bytes, length, "8BPS\0\1", 6)) // version 1; the large-document variant is not read
        return ImageFileType::PSD;
    // TIFF comes in two byte orders, and each has its own mark.
    if (startsWith(bytes, length, "II*\0", 4) || startsWith(bytes, length, "MM\0*", 4))
        return ImageFileType::TIFF;
    return ImageFileType::Unknown;
}

// The names serve two libraries: ImageMagick gets them as they are and TypedReader lowers them for
// Qt. Unknown gives an empty string, not null.
const char* typeName(ImageFileType type)
{
    switch (type) {
    case ImageFileType::PNG: return "PNG";
    case ImageFileType::JPEG: return "JPEG";
    case ImageFileType::GIF: return "GIF";
    case ImageFileType::BMP: return "BMP";
    case ImageFileType::PSD: return "PSD";
    case ImageFileType::TIFF: return "TIFF";
    case ImageFileType::Unknown: break;
    }
    return "";
}

// Asks Qt alone and reads the header without decoding. On false, width and height are left as the
// caller set them.
bool declaredSize(const unsigned char* bytes, size_t length, int64_t& width, int64_t& height)
{
    const ImageFileType type = sniffType(bytes, length);
    if (type == ImageFileType::Unknown || int64_t(length) > kMaxEncodedBytes)
        return false;
    const QSize size = TypedReader(bytes, length, type).reader.size();
    if (!size.isValid())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

bool declaresDeeperChannels(const unsigned char* bytes, size_t length)
{
    const ImageFileType type = sniffType(bytes, length);
    if (type == ImageFileType::Unknown || int64_t(length) > kMaxEncodedBytes)
        return false;
    // The listed formats hold 10 or 16 bits per channel, more than the 8 that decode returns. A
    // format Qt can't tell falls under default and gives false.
    switch (TypedReader(bytes, length, type).reader.imageFormat()) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Charges what decode would need, before it runs. Nothing is charged for an unknown type, too many
// bytes or a size outside the limits, since decode refuses those without allocating pixels.
void chargeDecode(const unsigned char* bytes, size_t length, LoadBudget& budget, int keptCopies)
{
    const ImageFileType type = sniffType(bytes, length);
    int64_t width = 0, height = 0;
    if (type == ImageFileType::Unknown || int64_t(length) > kMaxEncodedBytes)
        return;
    // ImageMagick is asked only if Qt can't tell the size, and not for GIF, which it wouldn't be
    // given to decode either.
    const bool told = declaredSize(bytes, length, width, height) ||
                      (hasFallback(type) && MagickBridge::pingSize(bytes, length, typeName(type), width, height));
    if (told && sizeAllowed(width, height))
        chargePixels(width, height, budget, keptCopies);
}

bool sizeAllowed(int64_t width, int64_t height)
{
    // The order matters: the sides are limited before they are multiplied, so the product is
    // formed only from checked values.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

ImageData decode(const unsigned char* bytes, size_t length)
{
    const ImageFileType type = sniffType(bytes, length);
    if (type == ImageFileType::Unknown) {
        Loggin::instance()(LOG_WARN, "Error!  A %llu byte buffer is not an image type we read\n",
                           static_cast<unsigned long long>(length));
        return ImageData();
    }
    if (int64_t(length) > kMaxEncodedBytes) {
        Loggin::instance()(LOG_WARN, "Error!  A %llu byte image is too large to read\n",
                           static_cast<unsigned long long>(length));
        return ImageData();
    }
    ImageData image;
    // Qt's TIFF reader premultiplies alpha, which would garble the XOR deltas undo
    // records keep as TIFF; ImageMagick reads the straight alpha as it was written.
    const bool qtFirst = type != ImageFileType::TIFF;
    // For TIFF the result starts as Failed, which sends it straight to ImageMagick below without
    // the warning about a first attempt.
    DecodeResult result = qtFirst ? decodeWithQt(bytes, length, type, image) : DecodeResult::Failed;
    if (result == DecodeResult::Failed && hasFallback(type)) {
        if (qtFirst)
            Loggin::instance()(LOG_WARN, "Error!  Couldn't load image from a %i byte buffer, trying with ImageMagick\n",
                               int(length));
        result = decodeWithMagick(bytes, length, type, image);
    }
    // Each failure ends in an empty ImageData, so callers can't tell a refused size from damaged
    // bytes except by the log.
    if (result != DecodeResult::Decoded)
        return ImageData();
    Loggin::instance()(LOG_INFO, "Uncompressed image to size %i x %i\n", image.width, image.height);
    return image;
}

QImage wrapRGBA(const unsigned char* rgba, int width, int height)
{
    // The QImage borrows the pixels and does not copy them, so they must stay alive as long as it
    // is used. Rows are width * 4 bytes with no padding between them.
    return QImage(rgba, width, height, width * 4, QImage::Format_RGBA8888);
}

ImageData fromQImage(const QImage& image)
{
    if (image.isNull() || !sizeAllowed(image.width(), image.height()))
        return ImageData();
    ImageData result = ImageData::blank(image.width(), image.height());
    if (!result.pixels)
        return ImageData();
    const size_t rowBytes = size_t(result.width) * 4;
    for (int top = 0; top < result.height; top += kConvertedRows) {
        // The last band takes what is left: an image 150 rows high is converted as 64, 64 and 22
        // rows.
        const int rows = std::min(kConvertedRows, result.height - top);
        const QImage band = image.copy(0, top, result.width, rows).convertToFormat(QImage::Format_RGBA8888);
        if (band.isNull())
            return ImageData();
        // Rows are copied one by one through constScanLine, which reads the band without making it
        // detach into another copy.
        for (int y = 0; y < rows; ++y)
            std::memcpy(result.pixels + rowBytes * size_t(top + y), band.constScanLine(y), rowBytes);
    }
    return result;
}

} // namespace ImageCodec

namespace Util {

// Null bytes give an empty image with nothing attached. Otherwise the result carries a copy of the
// input, decoded or not.
ImageData uncompressImage(const unsigned char* bytes, unsigned int length)
{
    ScopedBlock block("uncompressImage");
    if (!bytes)
        return ImageData();
    return keepingCopyOf(ImageCodec::decode(bytes, length), bytes, length);
}

ImageData uncompressImageWithImageMagick(const unsigned char* bytes, unsigned int length)
{
    ScopedBlock block("uncompressImageWithImageMagick");
    const ImageFileType type = ImageCodec::sniffType(bytes, length);
    ImageData image;
    // Goes past Qt altogether. GIF and unknown types are refused before ImageMagick is called, and
    // unlike uncompressImage the result keeps no copy of the encoded bytes.
    if (!hasFallback(type) || decodeWithMagick(bytes, length, type, image) != DecodeResult::Decoded) {
        Loggin::instance()(LOG_WARN, "Error!  ImageMagick couldn't load an image from a %i byte buffer\n",
                           int(length));
        return ImageData();
    }
    return image;
}

ImageData uncompressAndCopyImage(const ImageData& src)
{
    ScopedBlock block("uncompressAndCopyImage");
    ImageData image = uncompressImage(src.compressed, src.compressedSize);
    // These four values belong to the source object and not to its encoded bytes, so decoding
    // can't bring them back. They are copied even if decoding failed.
    image.name = src.name;
    image.fileTime = src.fileTime;
    image.offsetX = src.offsetX;
    image.offsetY = src.offsetY;
    return image;
}

unsigned char* compressImage(const unsigned char* rgba, int width, int height, std::string format,
                             unsigned int& length)
{
    // Set first, so that each null return comes with a length of 0.
    length = 0;
    if (!rgba || !ImageCodec::sizeAllowed(width, height))
        return nullptr;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(format));
    writer.setCompression(1);
    if (!writer.write(ImageCodec::wrapRGBA(rgba, width, height)) || encoded.isEmpty())
        return nullptr;
    // The encoded bytes belong to a local QByteArray that ends with this function, so they are
    // copied to an array. That array comes from new[] and passes to the caller.
    auto* bytes = new (std::nothrow) unsigned char[size_t(encoded.size())];
    if (!bytes)
        return nullptr;
    std::memcpy(bytes, encoded.constData(), size_t(encoded.size()));
    length = static_cast<unsigned int>(encoded.size());
    return bytes;
}

void compressImage(ImageData& image, std::string format)
{
    ScopedBlock block("compressImage");
    if (!image.pixels)
        return;
    unsigned int length = 0;
    unsigned char* bytes = compressImage(image.pixels, image.width, image.height, format, length);
    // If encoding fails, the image keeps whatever compressed copy it had.
    if (bytes)
        image.setCompressed(bytes, length);
}

} // namespace Util
