// The current image cel's geometry and the mapping between canvas space and image
// pixels.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/CelDocument.h"
#include "document/DocData.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "render/GLCaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace {

// The inverse of the matrix's 2-D affine part, in double: a fine image's transform
// has a determinant below what the general inverse accepts.
QMath::Matrix affineInverse(const QMath::Matrix& m)
{
    const double a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
    const double det = a * d - b * c;
    QMath::Matrix inverse;
    if (det == 0.0)
        return inverse;
    inverse[0] = float(d / det);
    inverse[1] = float(-b / det);
    inverse[4] = float(-c / det);
    inverse[5] = float(a / det);
    inverse[12] = float((c * ty - d * tx) / det);
    inverse[13] = float((b * tx - a * ty) / det);
    return inverse;
}

// The canvas rectangle (x, y, width, height) in image pixels, pixels the image's
// conversion 0 transform: its corner and far corner.
void canvasInImagePixels(const QMath::Matrix& pixels, int& x0, int& y0, int& x1, int& y1)
{
    const QMath::Matrix ti = affineInverse(pixels);
    const QMath::Vec4 r = FavelApp::instance().getCanvasArea();
    const float px = ti[0] * r.x + ti[4] * r.y + ti[12] + 0.5f;
    const float py = ti[1] * r.x + ti[5] * r.y + ti[13] + 0.5f;
    const float s = std::sqrt(ti[0] * ti[0] + ti[1] * ti[1] + ti[2] * ti[2]);
    x0 = int(std::round(px));
    y0 = int(std::round(py));
    x1 = int(std::round(r.z * s)) + x0;
    y1 = int(std::round(r.w * s)) + y0;
}

// The inverse of the matrix, kept from the last call: the calls of a drag ask about
// one transform. Compared bit for bit, so a cached inverse is the one computed anew.
const QMath::Matrix& inverseOf(const QMath::Matrix& m)
{
    static QMath::Matrix last, inverse = last.inverse();
    if (std::memcmp(last.m, m.m, sizeof m.m) != 0) {
        inverse = m.inverse();
        last = m;
    }
    return inverse;
}

// Whether the current layer's images grow with what is painted past them.
bool expandableLayer()
{
    const Layer* layer = FavelApp::instance().document().currentLayerOrRoot();
    const int mode = layer ? layer->mStatic.imageSizeMode : 0;
    return mode == 1 || mode == 2;
}

// The paintable area of an image placed by pixels, its conversion 0 transform,
// inclusive, in image pixels.
void paintableArea(const ImageData& image, const QMath::Matrix& pixels, int& minX, int& minY, int& maxX, int& maxY)
{
    int x0, y0, x1, y1;
    canvasInImagePixels(pixels, x0, y0, x1, y1);
    if (expandableLayer()) {
        minX = x0;
        minY = y0;
        maxX = x1 - 1;
        maxY = y1 - 1;
    } else {
        minX = std::max(0, x0);
        minY = std::max(0, y0);
        maxX = std::min(image.width - 1, x1);
        maxY = std::min(image.height - 1, y1);
    }
    // The cap holds before GL starts too; with GL the area also fits a render target.
    maxX = std::min(maxX, minX + PixelBrush::kMaxAreaSide - 1);
    maxY = std::min(maxY, minY + PixelBrush::kMaxAreaSide - 1);
    if (FavelApp::instance().hasGLContext()) {
        const QMath::IVec2 s = Util::modifyBufferSizeToWork(QMath::IVec2(maxX - minX + 1, maxY - minY + 1));
        maxX = minX + s.x - 1;
        maxY = minY + s.y - 1;
    }
}

// The image of the current cel, which goes to cel; null without one or when it has no
// pixel buffer.
ImageData* currentCelImage(FavelApp& app, Cel*& cel)
{
    cel = nullptr;
    if (app.getCurrentLayer() < 0 || app.getCurrentFrame() < 0)
        return nullptr;
    cel = app.getCurrentCel();
    ImageData* image = cel ? cel->image() : nullptr;
    if (image && !image->pixels) {
        Util::debuggerBreak("No raw buffer in image needed by pixelBrush");
        return nullptr;
    }
    return image;
}

} // namespace

ImageData* PixelBrush::currentImage()
{
    Cel* cel;
    return currentCelImage(FavelApp::instance(), cel);
}

bool PixelBrush::currentImageIsExpandable() { return currentImage() && expandableLayer(); }

void PixelBrush::getPaintableArea(int& minX, int& minY, int& maxX, int& maxY)
{
    minX = minY = maxX = maxY = 0;
    if (const ImageData* image = currentImage())
        paintableArea(*image, FavelApp::instance().getCurrentCel()->getImageTransform(0), minX, minY, maxX, maxY);
}

namespace {

// The bits of a float: inputs are compared for the same bits, not the same value.
uint32_t bitsOf(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Everything the current image's geometry is worked out from: the cel and image it
// names, the image's size, offset and aspect, the settings of the layer that places
// it and of the current layer, the document's pixels per cell, the canvas area and
// the render target cap. Equal inputs give the geometry computed before.
struct GeometryInputs {
    const Cel* cel = nullptr;
    const ImageData* image = nullptr;
    uint32_t canvasX = 0, canvasY = 0, canvasWidth = 0, canvasHeight = 0;
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    uint32_t aspect = 0;
    int sizeMode = 0;
    uint32_t layerPixelsPerCell = 0, shiftX = 0, shiftY = 0;
    int currentLayerSizeMode = 0, documentPixelsPerCell = 0;
    // -1 before GL starts.
    int renderTargetCap = -1;

    auto tied() const
    {
        return std::tie(cel, image, canvasX, canvasY, canvasWidth, canvasHeight, width, height, offsetX, offsetY, aspect,
                        sizeMode, layerPixelsPerCell, shiftX, shiftY, currentLayerSizeMode, documentPixelsPerCell,
                        renderTargetCap);
    }
    bool operator==(const GeometryInputs& other) const { return tied() == other.tied(); }
};

// The inputs of the current image's geometry, read where the placement reads them;
// false when its cel is on no layer, whose placement warns every time it is worked out.
bool readGeometryInputs(FavelApp& app, Cel& cel, const ImageData& image, GeometryInputs& in)
{
    CelDocument& document = celDocument();
    const Layer* layer = document.layerOf(cel);
    if (!layer)
        return false;
    const Layer* current = app.document().currentLayerOrRoot();
    const QMath::Vec4 canvas = document.getCanvasArea();
    in.cel = &cel;
    in.image = &image;
    in.canvasX = bitsOf(canvas.x);
    in.canvasY = bitsOf(canvas.y);
    in.canvasWidth = bitsOf(canvas.z);
    in.canvasHeight = bitsOf(canvas.w);
    in.width = image.width;
    in.height = image.height;
    in.offsetX = image.offsetX;
    in.offsetY = image.offsetY;
    in.aspect = bitsOf(image.aspect);
    in.sizeMode = layer->mStatic.imageSizeMode;
    in.layerPixelsPerCell = bitsOf(layer->mStatic.pixelsPerCell);
    in.shiftX = bitsOf(layer->mStatic.imageShiftX);
    in.shiftY = bitsOf(layer->mStatic.imageShiftY);
    in.currentLayerSizeMode = current ? current->mStatic.imageSizeMode : 0;
    in.documentPixelsPerCell = document.getDocData().pixelsPerCell;
    in.renderTargetCap = app.hasGLContext() ? GLCaps::maxRenderbufferSize() : -1;
    return true;
}

PixelBrush::PixelSharedInfo computeSharedData(ImageData* image, Cel* cel)
{
    PixelBrush::PixelSharedInfo info;
    info.image = image;
    info.cel = cel;
    QMath::Matrix pixels;
    cel->getImageTransforms(pixels, info.imageTransform);
    paintableArea(*image, pixels, info.minX, info.minY, info.maxX, info.maxY);
    info.width = info.maxX - info.minX + 1;
    info.height = info.maxY - info.minY + 1;
    info.inverseTransform = inverseOf(info.imageTransform);
    return info;
}

} // namespace

PixelBrush::PixelSharedInfo PixelBrush::gatherSharedData()
{
    // The image and its cel are looked up once; the geometry is worked out again only
    // when what it is worked out from has changed: a drag asks many times in a row.
    FavelApp& app = FavelApp::instance();
    Cel* cel;
    ImageData* image = currentCelImage(app, cel);
    if (!image)
        return PixelSharedInfo();
    static GeometryInputs lastInputs;
    static PixelSharedInfo lastInfo;
    GeometryInputs inputs;
    if (!readGeometryInputs(app, *cel, *image, inputs))
        return computeSharedData(image, cel);
    if (!(inputs == lastInputs)) {
        lastInfo = computeSharedData(image, cel);
        lastInputs = inputs;
    }
    return lastInfo;
}

QMath::Matrix PixelBrush::currentImageTransform()
{
    return currentImage() ? FavelApp::instance().getCurrentCel()->getImageTransform(2) : QMath::Matrix();
}

QMath::IVec2 PixelBrush::localToPixel(QMath::Vec3 p, int w, int h, const QMath::Matrix& m)
{
    const QMath::Vec3 q = m.xformPt(p);
    return QMath::IVec2(int(std::round(q.x * float(w) - 0.5f)), int(std::round(float(h) * (1.0f - q.y) - 0.5f)));
}

QMath::Vec3 PixelBrush::localToPixelSlow(QMath::Vec3 p)
{
    const ImageData* image = currentImage();
    if (!image) {
        Util::debuggerBreak("Requested local to pixel without image");
        return QMath::Vec3(0, 0, 0);
    }
    const QMath::Vec3 q = currentImageTransform().inverse().xformPt(p);
    return QMath::Vec3(float(image->width) * q.x, float(image->height) * (1.0f - q.y), q.z);
}

QMath::Vec3 PixelBrush::pixelToLocal(QMath::IVec2 p, int w, int h, const QMath::Matrix& m, QMath::Vec3 sub)
{
    return m.xformPt(QMath::Vec3((sub.x + float(p.x) + 0.5f) / float(w), 1.0f - (sub.y + float(p.y) + 0.5f) / float(h), 0));
}

QMath::Vec3 PixelBrush::pixelToLocal(QMath::Vec3 p, int w, int h, const QMath::Matrix& m)
{
    return m.xformPt(QMath::Vec3(p.x / float(w), 1.0f - p.y / float(h), 0.0f));
}
