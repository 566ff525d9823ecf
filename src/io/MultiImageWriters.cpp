/*
 * Builds the layered Photoshop file, the sprite sheet and the icon in memory before handing them
 * on for writing. A Photoshop file takes two steps: ImageMagick encodes the layers into a blob,
 * then the blend key, opacity and hidden flag are patched into a copy of its bytes at the offsets
 * PSDLayerRecords finds. The patch is skipped when no layer after element 0 needs it. The sprite
 * sheet is a single RGBA buffer into which the frames are copied row by row, and the icon is a
 * hand-built header followed by a compressed PNG.
 */
#include "io/MultiImageWriters.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"
#include "io/MagickBridge.h"
#include "io/PSDLayerRecords.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Offsets from the start of a record's 8BIM signature: the signature takes bytes 0 to 3, the blend
// key 4 to 7, opacity 8, clipping 9 and the flags 10.
constexpr size_t kOpacityAt = 8, kFlagsAt = 10;
constexpr unsigned char kHiddenFlag = 2;
constexpr int kIconSide = 256;

// Each key is exactly four characters, padded with a space where needed, because the patch copies
// four bytes and no terminator. An unlisted mode becomes "norm".
const char* blendKey(int mode)
{
    switch (mode) {
    case 1: return "lddg";
    case 2: return "mul ";
    case 3: return "fsub";
    default: return "norm";
    }
}

// One such layer is enough to have the records of all layers after element 0 rewritten.
bool needsPatch(const ImageLayer& layer) { return layer.blendMode != 0 || layer.opacity != 1.0f || layer.hidden; }

// Needs at least one layer, since it uses the first image unconditionally; writePhotoshopFile
// checks that before the call.
bool encodePSD(const std::vector<ImageLayer>& layers, Magick::Blob& blob)
{
    try {
        MagickBridge::init();
        std::vector<Magick::Image> images;
        for (size_t i = 0; i < layers.size(); ++i) {
            if (!layers[i].image.hasPixels())
                return false;
            if (layers[i].colorless)
                Loggin::instance()(LOG_ECHO, "Keeping PSD image %i true-colour\n", int(i));
            images.push_back(Util::photoshopLayerImage(layers[i]));
        }
        // The first image's format decides how the sequence is encoded, and the final true below
        // joins all the images in one file.
        images.front().magick("PSD");
        Magick::writeImages(images.begin(), images.end(), &blob, true);
        return blob.length() > 0;
    } catch (const Magick::Exception& e) {
        Loggin::instance()(LOG_ECHO, "Caught a Magick exception!  %s\n", e.what());
        return false;
    }
}

// The blend key, opacity and visibility of element n go into the n-th layer record.
bool patchLayerRecords(unsigned char* bytes, size_t length, const std::vector<ImageLayer>& layers)
{
    std::vector<size_t> records;
    // Element 0 has no record of its own, so 4 elements need 3 records; with 2 the patch is
    // refused before a byte is changed.
    if (!PSDLayerRecords::findBlendSignatures(bytes, length, records) || records.size() + 1 < layers.size())
        return false;
    for (size_t n = 1; n < layers.size(); ++n) {
        const ImageLayer& layer = layers[n];
        unsigned char* record = bytes + records[n - 1];
        const char* key = blendKey(layer.blendMode);
        if (layer.blendMode != 0)
            Loggin::instance()(LOG_ECHO, "Sticking in blendmode %s\n", key);
        std::memcpy(record + 4, key, 4);
        // The product is truncated, not rounded: 0.5 gives 127.
        record[kOpacityAt] = static_cast<unsigned char>(int(std::clamp(layer.opacity, 0.0f, 1.0f) * 255.0f) & 0xFF);
        // Only the hidden bit changes: flags of 8 become 10 for a hidden layer and stay 8 for a
        // visible one.
        record[kFlagsAt] = static_cast<unsigned char>((record[kFlagsAt] & ~kHiddenFlag) |
                                                      (layer.hidden ? kHiddenFlag : 0));
    }
    return true;
}

// Always returns false, so that a caller can report and leave in one statement.
bool refuseSheet(const char* logLine, const std::string& alert)
{
    Loggin::instance()(LOG_ERROR, "%s", logLine);
    Util::showAlert(alert, false, false, 0.0f, true);
    return false;
}

// Low byte first, as the icon format wants: 256 goes out as 0, 1.
void putU16(std::string& out, int v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

void putU32(std::string& out, uint32_t v)
{
    putU16(out, int(v & 0xFFFF));
    putU16(out, int(v >> 16));
}

} // namespace

namespace Util {

// True colour with alpha, so that a grey picture keeps its three channels.
Magick::Image photoshopLayerImage(const ImageLayer& layer)
{
    Magick::Image image = MagickBridge::fromRGBA(layer.image.pixels, layer.image.width, layer.image.height);
    image.depth(8);
    image.label(layer.name);
    image.type(Magick::TrueColorMatteType);
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(72, 72));
    return image;
}

bool writePhotoshopFile(std::vector<ImageLayer> layers, std::string path)
{
    if (layers.empty())
        return false;
    Magick::Blob blob;
    if (!encodePSD(layers, blob))
        return false;
    QElapsedTimer timer;
    timer.start();
    // The blob's data is read-only, so the patch works on this copy.
    std::string bytes(static_cast<const char*>(blob.data()), blob.length());
    const bool patch = std::any_of(layers.begin() + 1, layers.end(), needsPatch);
    if (patch && !patchLayerRecords(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), layers)) {
        Loggin::instance()(LOG_ERROR, "Couldn't find the layer records of the PSD file %s\n", path.c_str());
        return false;
    }
    const Result written = writeFileAtomically(path, bytes.data(), int64_t(bytes.size()));
    if (!written.ok()) {
        Loggin::instance()(LOG_ECHO, "Couldn't open %s for PSD writing: %s\n", path.c_str(),
                           written.message().c_str());
        return false;
    }
    Loggin::instance()(LOG_ECHO, "PSD manipulation took %.2f ms\n", double(timer.nsecsElapsed()) / 1e6);
    return true;
}

bool writeSpriteSheet(std::vector<ImageLayer> frames, std::string path, int rows, unsigned char* buffer,
                      uint32_t background)
{
    // Ownership is taken before the first check, so the early returns free the buffer too. It must
    // come from new[], as it is released with delete[].
    std::unique_ptr<unsigned char[]> given(buffer);
    if (rows < 1 || frames.empty())
        return false;
    const int count = int(frames.size());
    rows = std::min(rows, count);
    // Division rounded up: 10 frames in 4 rows give 3 columns, and the last row holds one frame
    // and two empty cells.
    const int cols = (count + rows - 1) / rows;
    const int w = frames.front().image.width, h = frames.front().image.height;
    // The copy below reads w by h pixels from each frame, so a frame of another size would be read
    // out of bounds or sheared.
    for (const ImageLayer& frame : frames)
        if (!frame.image.hasPixels() || frame.image.width != w || frame.image.height != h)
            return refuseSheet("A sprite sheet frame differs from the first in size\n",
                               "The frames of the sprite sheet differ in size, so it was not written.");
    // Widened to 64 bits before multiplying, so that large sheets do not overflow int.
    const int64_t sheetWidth = int64_t(cols) * w, sheetHeight = int64_t(rows) * h;
    const int64_t bytes = sheetWidth * sheetHeight * 4;
    Loggin::instance()(LOG_ECHO, "Writing sprite sheet with %i cols, %i rows, %i images (%lld bytes)\n", cols, rows,
                       count, static_cast<long long>(bytes));
    std::unique_ptr<unsigned char[]> sheet = std::move(given);
    // Reached without a given buffer. A refused size and a failed allocation both leave sheet
    // null, and so end in the same alert.
    if (!sheet && ImageCodec::sizeAllowed(sheetWidth, sheetHeight))
        sheet.reset(new (std::nothrow) unsigned char[size_t(bytes)]);
    if (!sheet)
        return refuseSheet("Had a problem allocating the spritesheet export buffer!\n",
                           "There was an error creating the sprite sheet.  Try exporting at a lower zoom.");
    auto* words = reinterpret_cast<uint32_t*>(sheet.get());
    std::fill(words, words + sheetWidth * sheetHeight, background);
    for (int i = 0; i < count; ++i) {
        // With 3 columns of 32 x 32 cells, frame 7 falls in column 1 of row 2, so its left is 32
        // and its top 64. Its pixels replace the background, alpha included, without blending.
        const int64_t left = int64_t(i % cols) * w, top = int64_t(i / cols) * h;
        for (int y = 0; y < h; ++y)
            std::memcpy(sheet.get() + ((top + y) * sheetWidth + left) * 4,
                        frames[size_t(i)].image.pixels + int64_t(y) * w * 4, size_t(w) * 4);
    }
    return saveImage(sheet.get(), int(sheetWidth), int(sheetHeight), path, 1.0f, false, false);
}

bool writeICOFile(ImageData image, std::string path)
{
    if (!image.valid)
        return false;
    const ImageData icon = smartScaleImage(image, QMath::IVec2(kIconSide, kIconSide));
    unsigned int length = 0;
    std::unique_ptr<unsigned char[]> png(compressImage(icon.pixels, icon.width, icon.height, "png", length));
    if (!png)
        return false;
    std::string out;
    // The icon header: a reserved 0, type 1 for an icon, and one picture. The 16-byte directory
    // entry follows.
    putU16(out, 0);
    putU16(out, 1);
    putU16(out, 1);
    out.append(4, '\0'); // width and height 256 as 0, no palette, reserved
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, length);
    // The picture's offset: 6 bytes of header plus 16 of directory entry.
    putU32(out, 22);
    out.append(reinterpret_cast<const char*>(png.get()), length);
    if (!writeFileAtomically(path, out.data(), int64_t(out.size())).ok()) {
        Loggin::instance()(LOG_WARN, "Couldn't create an icon file %s\n", path.c_str());
        return false;
    }
    return true;
}

int findInBinary(const unsigned char* data, int dataLength, const unsigned char* pattern, int patternLength,
                 int start)
{
    // The last start that leaves room is dataLength - patternLength: 6 for a pattern of 4 in 10
    // bytes. Checking it by subtraction avoids overflowing start + patternLength.
    if (!data || !pattern || dataLength <= 0 || patternLength <= 0 || dataLength < patternLength || start < 0 ||
        start > dataLength - patternLength)
        return -1;
    const unsigned char* end = data + dataLength;
    const unsigned char* found = std::search(data + start, end, pattern, pattern + patternLength);
    // A pattern of at least one byte cannot match at end, so end can only mean that nothing was
    // found.
    return found == end ? -1 : int(found - data);
}

} // namespace Util
