#include "io/MagickBridge.h"

#include "document/GridLimits.h"
#include "foundation/Loggin.h"
#include "io/ImageCodec.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

static_assert(MAGICKCORE_QUANTUM_DEPTH == 16, "the 8-bit conversions below assume 16-bit quanta");

// The library's QuantumRange macro names Quantum unqualified.
using MagickCore::MagickSizeType;
using MagickCore::Quantum;

namespace {

constexpr unsigned kQuantumPerByte = 257; // 65535 / 255
// The longest image list we accept: as many frames as a document holds.
constexpr MagickSizeType kMaxListLength = GridLimits::kMaxFrames;

static_assert(sizeof(MagickCore::PixelPacket) == 8 && offsetof(MagickCore::PixelPacket, blue) == 0 &&
                  offsetof(MagickCore::PixelPacket, green) == 2 && offsetof(MagickCore::PixelPacket, red) == 4 &&
                  offsetof(MagickCore::PixelPacket, opacity) == 6 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the pixel word below is blue, green, red, opacity from its low end");

// The RGBA bytes of one pixel, each quantum q scaled down as q / 257 and alpha taken
// as 65535 - opacity, all four lanes of the pixel's 64-bit word at once. With h and
// l the high and low byte of q, q / 257 is h when l >= h and h - 1 otherwise.
uint32_t rgbaWord(const MagickCore::PixelPacket& pixel)
{
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull, kSign = 0x8000800080008000ull, kOne = 0x0001000100010001ull;
    uint64_t v;
    std::memcpy(&v, &pixel, 8);
    v ^= 0xFFFF000000000000ull;
    const uint64_t high = (v >> 8) & kLow, low = v & kLow;
    // Bit 15 of each lane of (low | 0x8000) - high is set when low >= high.
    const uint64_t bytes = high - ((((low | kSign) - high) >> 15 & kOne) ^ kOne);
    const uint64_t packed = bytes | (bytes >> 8);
    const uint32_t bgra = uint32_t((packed & 0xFFFFu) | ((packed >> 16) & 0xFFFF0000u));
    return (bgra & 0xFF00FF00u) | ((bgra >> 16) & 0xFFu) | ((bgra & 0xFFu) << 16);
}

Quantum toQuantum(unsigned char b)
{
    return static_cast<Quantum>(b * kQuantumPerByte);
}

// Points the read at one coder: with the coder prefix affirmed, the library
// neither reads a prefix from a file name nor guesses from the content.
void nameCoder(MagickCore::ImageInfo* info, const std::string& coder)
{
    MagickCore::CopyMagickString(info->magick, coder.c_str(), MaxTextExtent);
    MagickCore::CopyMagickString(info->filename, (coder + ":").c_str(), MaxTextExtent);
    info->affirm = MagickCore::MagickTrue;
}

void logFailure(const char* what, const std::string& coder, const char* reason)
{
    Loggin::instance()(LOG_WARN, "ImageMagick could not %s %s data: %s\n", what, coder.c_str(), reason);
}

} // namespace

namespace MagickBridge {

void init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::width(ImageCodec::kMaxSide);
        Magick::ResourceLimits::height(ImageCodec::kMaxSide);
        Magick::ResourceLimits::area(MagickSizeType(ImageCodec::kMaxPixels));
        Magick::ResourceLimits::listLength(kMaxListLength);
        // One thread: decoding runs on the GUI thread and stays reproducible.
        Magick::ResourceLimits::thread(1);
    });
}

ImageData toImageData(Magick::Image& image)
{
    const size_t w = image.columns(), h = image.rows();
    if (!ImageCodec::sizeAllowed(int64_t(w), int64_t(h)))
        return ImageData();
    if (image.colorSpace() == Magick::CMYKColorspace)
        image.colorSpace(Magick::sRGBColorspace);
    const Magick::PixelPacket* source = image.getConstPixels(0, 0, w, h);
    if (!source)
        return ImageData();
    // Every byte is written below: the buffer is not cleared first.
    ImageData result(new (std::nothrow) unsigned char[w * h * 4], int(w), int(h), false);
    if (!result.pixels)
        return ImageData();
    unsigned char* out = result.pixels;
    for (size_t i = 0, n = w * h; i < n; ++i, out += 4) {
        const uint32_t word = rgbaWord(source[i]);
        std::memcpy(out, &word, 4);
    }
    return result;
}

Magick::Image fromRGBA(const unsigned char* rgba, int width, int height)
{
    init();
    Magick::Image image{Magick::Geometry(size_t(width), size_t(height)), Magick::Color()};
    image.matte(true);
    image.modifyImage();
    Magick::PixelPacket* target = image.getPixels(0, 0, size_t(width), size_t(height));
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i, rgba += 4) {
        target[i].red = toQuantum(rgba[0]);
        target[i].green = toQuantum(rgba[1]);
        target[i].blue = toQuantum(rgba[2]);
        target[i].opacity = QuantumRange - toQuantum(rgba[3]);
    }
    image.syncPixels();
    return image;
}

bool readImages(const unsigned char* bytes, size_t length, const std::string& coder,
                std::vector<Magick::Image>& images)
{
    init();
    images.clear();
    try {
        Magick::ReadOptions options;
        options.quiet(true);
        nameCoder(options.imageInfo(), coder);
        Magick::readImages(&images, Magick::Blob(bytes, length), options);
    } catch (const std::exception& e) {
        logFailure("read", coder, e.what());
        images.clear();
        return false;
    }
    // Each image, and all of them together, must fit what the program will convert.
    int64_t totalPixels = 0;
    for (const Magick::Image& image : images) {
        const int64_t w = int64_t(image.columns()), h = int64_t(image.rows());
        totalPixels += w * h;
        if (!ImageCodec::sizeAllowed(w, h) || totalPixels > ImageCodec::kMaxPixels) {
            logFailure("read", coder, "the images are too large");
            images.clear();
            return false;
        }
    }
    return !images.empty();
}

bool pingSize(const unsigned char* bytes, size_t length, const std::string& coder, int64_t& width,
              int64_t& height)
{
    init();
    try {
        Magick::Image probe;
        probe.quiet(true);
        nameCoder(probe.imageInfo(), coder);
        probe.ping(Magick::Blob(bytes, length));
        width = int64_t(probe.columns());
        height = int64_t(probe.rows());
        return true;
    } catch (const std::exception& e) {
        logFailure("read the size of", coder, e.what());
        return false;
    }
}

} // namespace MagickBridge
