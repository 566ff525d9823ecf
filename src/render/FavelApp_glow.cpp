// A user image as the glow pattern, and the glow pass's names on the application.
#include "document/Favels.h"

#include "document/Cel.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "io/ImageCodec.h"
#include "render/GLResources.h"
#include "render/GlowPass.h"
#include "render/RenderPipeline.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// The image centred in a transparent square.
ImageData paddedToSquare(const ImageData& image)
{
    // The longer side sets the square, so one of the two offsets is 0. An image of 100 x 61 gives
    // a side of 100, x0 = 0 and y0 = 19, with the odd row left over at the far end.
    const int side = std::max(image.width, image.height);
    ImageData square = ImageData::blank(side, side);
    // When the square can't be made it is returned without pixels, which loadGlowPattern checks
    // for.
    if (!square.pixels)
        return square;
    const int x0 = (side - image.width) / 2, y0 = (side - image.height) / 2;
    // Copies row by row because the two images differ in row length; offsets are counted in pixels
    // and multiplied by 4 bytes.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(square.pixels + (size_t(y + y0) * size_t(side) + size_t(x0)) * 4,
                    image.pixels + size_t(y) * size_t(image.width) * 4, size_t(image.width) * 4);
    return square;
}

// The file decoded when it is a PNG or JPEG within the codec's caps; else an
// image without pixels.
ImageData decodeGlowImage(const std::string& path)
{
    QByteArray bytes;
    if (!Util::readWholeFile(path, ImageCodec::kMaxEncodedBytes, bytes))
        return ImageData();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t length = size_t(bytes.size());
    // The type is read from the content, so a wrong file extension doesn't matter. The declared
    // size is checked before decoding, so an oversized picture is turned away before memory is
    // spent on its pixels.
    const ImageFileType type = ImageCodec::sniffType(data, length);
    int64_t width = 0, height = 0;
    if ((type != ImageFileType::PNG && type != ImageFileType::JPEG) ||
        !ImageCodec::declaredSize(data, length, width, height) || !ImageCodec::sizeAllowed(width, height))
        return ImageData();
    return ImageCodec::decode(data, length);
}

} // namespace

void FavelApp::compositeGlow(RenderData render, TykFBO* input, TykFBO* destination, int inputAttachment,
                             int drawBuffer)
{
    mRenderPipeline->glow().compositeGlow(std::move(render), input, destination, inputAttachment, drawBuffer);
}

void FavelApp::drawGlow(RenderData render) { mRenderPipeline->drawGlow(std::move(render)); }

int FavelApp::getGlowSampling(const RenderData& render) const
{
    return mRenderPipeline->glow().getGlowSampling(render);
}

const GlowSampling& FavelApp::glowTimes() const { return mRenderPipeline->glow().times(); }

void FavelApp::updateGlowSampling() { mRenderPipeline->updateGlowSampling(); }

// Decodes and squares the image before touching the document, so a failure at either step leaves
// the old pattern in place.
void FavelApp::loadGlowPattern(const std::string& path)
{
    Loggin& log = Loggin::instance();
    const ImageData image = decodeGlowImage(path);
    if (!image.pixels) {
        Util::showMissingFileAlert(path);
        log(LOG_ERROR, "Couldn't load image %s\n", path.c_str());
        return;
    }
    ImageData square = paddedToSquare(image);
    if (!square.pixels) {
        Util::showAlert("There was a problem loading this glow image....\n");
        log(LOG_ERROR, "Couldn't load image %s\n", path.c_str());
        return;
    }
    DocData& doc = mDocument.mDocData;
    doc.hasCustomGlow = 1;
    // The old buffer is freed and the document takes over the new one. Clearing the pointer in the
    // local image leaves the document as its only holder.
    delete[] doc.GPBuffer;
    doc.GPBuffer = square.pixels;
    square.pixels = nullptr;
    doc.glowPatternWidth = square.width;
    doc.glowPatternHeight = square.height;
    log(LOG_INFO, "setting glow pattern to %s:  %i x %i\n", path.c_str(), doc.glowPatternWidth,
        doc.glowPatternHeight);
    // Nothing is uploaded here: the flag makes the next setGLContext run genGlowTexture, even when
    // the context stays the same.
    getGLResources().glowNeedsRefresh = true;
    // Cached pictures may still show the old glow, so each cel has to be drawn afresh; the list
    // can hold null entries.
    for (Cel* cel : mDocument.mCels) {
        if (cel)
            cel->dirtyCache();
    }
}
