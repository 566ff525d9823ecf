// An image cel's placement on the canvas, its pixel writes with the rectangle of
// changed pixels the texture upload consumes, and trimming to the painted area
// (held to the pixel tools' area on the cel they paint on).
#include "document/Cel.h"

#include "color/ColorMath.h"
#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilMath.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kDefaultPixelsPerCell = 6.0f;

// Pixels per cell of an image on a layer with those settings.
float pixelsPerCell(const Layer::StaticProps& props)
{
    if (props.imageSizeMode == 1 && props.pixelsPerCell > 0.01f)
        return props.pixelsPerCell;
    const int document = celDocument().getDocData().pixelsPerCell;
    if (props.imageSizeMode == 2 && document > 0)
        return float(document);
    return kDefaultPixelsPerCell;
}

bool insideImage(const ImageData& image, QMath::IVec2 pixel)
{
    return image.hasPixels() && pixel.x >= 0 && pixel.y >= 0 && pixel.x < image.width && pixel.y < image.height;
}

unsigned char* pixelBytes(ImageData& image, QMath::IVec2 pixel)
{
    return image.pixels + (int64_t(pixel.y) * image.width + pixel.x) * 4;
}

// An image's place on the canvas: its corner, its size there and its size in pixels.
struct Placement {
    float x, y, sx, sy, w, h;
};

// The placement of the cel's image, with or without the image's offset; false
// without an image of pixels.
bool placeImage(Cel& cel, bool withOffset, Placement& p)
{
    const ImageData* picture = cel.image();
    if (!picture || picture->width == 0 || picture->height == 0)
        return false;
    // A cel off every layer is placed with a new layer's settings. The layer's are read
    // where they are: they hold strings, which a copy would allocate on every call.
    static const Layer::StaticProps fresh;
    const Layer* layer = celDocument().layerOf(cel);
    if (!layer)
        Loggin::instance()(LOG_WARN, "Invalid layer for cel...\n");
    const Layer::StaticProps& props = layer ? layer->mStatic : fresh;

    const QMath::Vec4 area = celDocument().getCanvasArea();
    p.w = float(picture->width);
    p.h = float(picture->height);
    if (props.imageSizeMode == 1 || props.imageSizeMode == 2) {
        const float d = pixelsPerCell(props);
        p.sx = p.w / d;
        p.sy = p.h / d;
        p.x = area.x + (withOffset ? picture->offsetX : 0) / d;
        p.y = area.y - (withOffset ? picture->offsetY : 0) / d;
    } else {
        const QMath::Vec4 fit = Util::fitImageInRect(area, picture->aspect);
        p.x = fit.x;
        p.y = fit.y;
        p.sx = fit.z;
        p.sy = fit.w;
    }
    p.x += props.imageShiftX;
    p.y -= props.imageShiftY;
    return true;
}

QMath::Matrix transformOf(const Placement& p, int conversion)
{
    QMath::Matrix m;
    if (conversion == 2) {
        m[0] = p.sx;
        m[5] = p.sy;
        m[12] = p.x;
        m[13] = p.y - p.sy;
        return m;
    }
    m[0] = p.sx / p.w;
    m[5] = -p.sy / p.h;
    m[12] = p.x + 0.5f * p.sx / p.w;
    m[13] = p.y - 0.5f * p.sy / p.h;
    return m;
}

} // namespace

QMath::Matrix Cel::getImageTransform(int conversion)
{
    Placement p;
    return placeImage(*this, conversion != 1, p) ? transformOf(p, conversion) : QMath::Matrix();
}

void Cel::getImageTransforms(QMath::Matrix& pixels, QMath::Matrix& unitSquare)
{
    Placement p;
    const bool placed = placeImage(*this, true, p);
    pixels = placed ? transformOf(p, 0) : QMath::Matrix();
    unitSquare = placed ? transformOf(p, 2) : QMath::Matrix();
}

void Cel::setImagePixel(QMath::IVec2 pixel, unsigned int value)
{
    Cel* target = resolve();
    if (!target)
        return;
    ImageData& picture = target->mImage;
    if (!picture.hasPixels()) {
        Util::debuggerBreak("Trying to set pixel on non-existant image!\n");
        return;
    }
    if (!insideImage(picture, pixel))
        return;
    std::memcpy(pixelBytes(picture, pixel), &value, 4);
    QMath::Vec4& dirty = target->mDirtyRect;
    dirty = QMath::Vec4(std::min(dirty.x, float(pixel.x)), std::min(dirty.y, float(pixel.y)),
                        std::max(dirty.z, float(pixel.x)), std::max(dirty.w, float(pixel.y)));
    // The copy's share may hold the old compressed bytes; they go with the group.
    picture.compressed = nullptr;
    picture.compressedSize = 0;
    target->dirtyCache();
}

void Cel::blendImagePixel(QMath::IVec2 pixel, QMath::Vec4 color)
{
    Cel* target = resolve();
    if (!target)
        return;
    ImageData& picture = target->mImage;
    if (!insideImage(picture, pixel)) {
        target->setImagePixel(pixel, 0); // reports a missing image, ignores the rest
        return;
    }
    const unsigned char* old = pixelBytes(picture, pixel);
    const QMath::Vec4 existing(old[0] / 255.0f, old[1] / 255.0f, old[2] / 255.0f, old[3] / 255.0f);
    const QMath::Vec4 blended = blendProperly(existing, color);
    unsigned char bytes[4];
    const float channels[4] = {blended.x, blended.y, blended.z, blended.w};
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f);
    unsigned int value;
    std::memcpy(&value, bytes, 4);
    target->setImagePixel(pixel, value);
}

void Cel::doneSettingPixels()
{
    Cel* target = resolve();
    if (!target)
        return;
    if (target->mImage.shared)
        target->mImage.shared->hash = 0;
    // The pixels were written directly: an encoded copy (kept from reading) is stale,
    // and saving writes the encoded copy when there is one. It goes with the group;
    // an image held only encoded keeps it.
    if (target->mImage.hasPixels()) {
        target->mImage.compressed = nullptr;
        target->mImage.compressedSize = 0;
    }
    target->dirtyCache();
}

QMath::Vec3 Cel::getPosForPixel(QMath::IVec2 pixel)
{
    const ImageData* picture = image();
    if (!picture || !picture->hasPixels()) {
        Util::debuggerBreak("Asking for a pixel for on a non-image cel :-/");
        return QMath::Vec3();
    }
    if (!picture->valid || !insideImage(*picture, pixel))
        return QMath::Vec3();
    return getImageTransform(2).xformPt(
        QMath::Vec3(float(pixel.x) / picture->width, float(pixel.y) / picture->height, 0.0f));
}

bool Cel::trimImage(bool clampToCanvas)
{
    Cel* target = resolve();
    if (!target)
        return false;
    if (target != this)
        return target->trimImage(clampToCanvas);
    const Layer* layer = celDocument().layerOf(*this);
    if (!mImage.valid || !mImage.hasPixels() || !layer || layer->mStatic.imageSizeMode == 0)
        return false;
    QMath::IVec2 position, size;
    mImage.calcBounds(position, size);
    // Only the cel the pixel tools paint on is held to the area they paint: the box
    // becomes its overlap with that area, so its far edges stay where they were.
    QMath::IVec2 canvas;
    if (clampToCanvas && celDocument().pixelCanvasOf(*this, canvas)) {
        const QMath::IVec2 end(std::min(position.x + size.x, canvas.x), std::min(position.y + size.y, canvas.y));
        position = QMath::IVec2(std::max(position.x, 0), std::max(position.y, 0));
        size = end - position;
    }
    size = QMath::IVec2(std::max(size.x, 1), std::max(size.y, 1));
    if (mImage.width <= size.x && mImage.height <= size.y)
        return false;
    ScopedBlock block("Trim Cel Image");
    ImageData trimmed = mImage.remap(position, size.x, size.y);
    if (!trimmed.hasPixels())
        return false;
    if (trimmed.shared)
        trimmed.shared->hash = 0;
    setImage(trimmed);
    return true;
}

QMath::Vec4 Cel::imagePreciseBounds()
{
    const ImageData* picture = image();
    if (!picture)
        return celDocument().getCanvasArea();
    const QMath::Matrix m = getImageTransform(0);
    const QMath::Vec3 a = m.xformPt(QMath::Vec3(-0.5f, -0.5f, 0));
    const QMath::Vec3 b = m.xformPt(QMath::Vec3(picture->width - 0.5f, picture->height - 0.5f, 0));
    mPreciseBounds = QMath::Vec4(a.x, a.y, b.x - a.x, a.y - b.y);
    return mPreciseBounds;
}

void Cel::releaseTextures()
{
    celDocument().releaseCelTextures(mTexIDs, kGLSlots);
    std::fill(mTexIDs, mTexIDs + kGLSlots, kNoTexture);
}
