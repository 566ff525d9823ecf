// Off-screen renders: the view that shows the document at its own pixel
// resolution, the render into an image that exports, previews and tools use, and
// the fitted preview of the document.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "render/GLCaps.h"
#include "render/GLContextRef.h"
#include "render/GLResources.h"
#include "render/PreviewLayout.h"
#include "render/RenderStep.h"
#include "render/TykFBO.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kGlowPass = 0x2;
constexpr int kBackgroundPass = 0x4;
// The largest padded render the read-back may need: 1 GiB of RGBA bytes.
constexpr int64_t kMaxRenderBytes = int64_t(1) << 30;

int64_t paddedBytes(const RenderData& render)
{
    return (int64_t(render.width) + 2 * int64_t(render.paddingX)) *
           (int64_t(render.height) + 2 * int64_t(render.paddingX)) * 4;
}

// The render is refused: the document and the program stay as they are.
ImageData refuse(const std::string& message)
{
    Loggin::instance()(LOG_ERROR, "%s\n", message.c_str());
    Util::showAlert(message);
    return ImageData();
}

// Moves the pan by less than a pixel so that the canvas origin lies on a whole
// pixel of the image. Counted from the image's left and bottom edges: from its
// centre, as RenderData::snapToPixel counts, an odd size would put it half a
// pixel off.
void snapOriginToPixel(RenderData& render)
{
    const float halfWidth = 0.5f * float(render.width), halfHeight = 0.5f * float(render.height);
    render.panX = (std::round(render.zoom * render.panX + halfWidth) - halfWidth) / render.zoom;
    render.panY = (std::round(render.zoom * render.panY + halfHeight) - halfHeight) / render.zoom;
}

} // namespace

RenderData FavelApp::getDocumentRasterView(bool oversample, bool wholeCanvas)
{
    RenderData render = getCurrentRenderData();
    const QMath::IVec2 wanted = getExportPixelSize(oversample, wholeCanvas);
    const QMath::IVec2 fitted = Util::modifyBufferSizeToWork(wanted);
    if (wanted.x == 0 && wanted.y == 0) {
        Loggin::instance()(4, "Can't rasterize without a pixel resolution\n");
        return render;
    }
    if (fitted.x != wanted.x || fitted.y != wanted.y)
        Loggin::instance()(4, "Requested raster size of (%i, %i) scaled down to %i, %i)\n", wanted.x, wanted.y,
                           fitted.x, fitted.y);
    if (int64_t(wanted.x) * wanted.y <= 0)
        return render;
    // Oversampled tiles must split the image evenly.
    const int k = std::max(1, render.oversampling);
    render.width = fitted.x + fitted.x % k;
    render.height = fitted.y + fitted.y % k;
    render.fullRender = true;
    render.name = "Rasterize Cel";
    // The export size's own pixels per canvas unit, so that the area fills the
    // image; scaled down with the size, the whole area stays inside.
    const int factor = oversample && mDocument.mDocData.pixelScale >= 2 && !mDocument.mDocData.vectorMode ? mDocument.mDocData.pixelScale : 1;
    const float scaled = std::min(float(fitted.x) / float(wanted.x), float(fitted.y) / float(wanted.y));
    const float zoom = float(mDocument.mDocData.pixelsPerCell) * float(factor) * std::min(scaled, 1.0f);
    if (zoom <= 0.0f) {
        Util::debuggerBreak("Invalid (zero) zoom found when rasterizing a cel");
        return render;
    }
    render.zoom = zoom;
    if (render.pixelSnapScale != 0.0f)
        render.pixelSnapScale = zoom;
    const QMath::Vec4 r = wholeCanvas ? getCanvasArea() : getCroppedExportArea();
    render.panX = -0.5f * float(render.width) / zoom - r.x;
    render.panY = 0.5f * float(render.height) / zoom - r.y;
    render.postZoom = 1.0f;
    snapOriginToPixel(render);
    return render;
}

bool FavelApp::canRenderOffscreen() const { return mGLReady && GLContextRef::anyCurrent(); }

ImageData FavelApp::drawToBuffer(RenderData render, bool keepView)
{
    if (!canRenderOffscreen()) {
        Loggin::instance()(LOG_WARN, "Can't render \"%s\" off screen without the canvas's GL context\n",
                           render.name.c_str());
        return ImageData();
    }
    render.width = std::max(render.width, 1);
    render.height = std::max(render.height, 1);
    if (!keepView && render.zoom != 0.0f) {
        const QMath::Vec4 a = getCroppedExportArea();
        const float s = render.aspect != 0.0f ? render.aspect : 1.0f;
        render.panX = -(float(render.width) / render.zoom) * render.panX - a.x;
        render.panY = (float(render.height) / render.zoom) * render.panY - a.y / s;
    }
    render.mainView = false;
    const QMath::IVec2 padding = getRenderPadding(render);
    render.paddingX = padding.x;
    render.paddingY = padding.y;
    if (paddedBytes(render) > kMaxRenderBytes) {
        Util::debuggerBreak("Invalid viewport size requested in drawToBuffer\n");
        return refuse(Util::stringWithFormat("A %i x %i image is too large to render.", render.width, render.height));
    }
    if (!drawToFBO(render))
        return refuse(Util::stringWithFormat("A %i x %i image is too large for the graphics card to render.",
                                             render.width, render.height));
    TykFBO* final = getGLResources().targets[size_t(RenderStep::kPoolSize - 1)].get();
    ImageData image = final ? final->toData(0) : ImageData();
    if (!image.hasPixels()) {
        Loggin::instance()(LOG_ERROR, "Couldn't allocate memory for the render-to-buffer! (%i x %i px)\n",
                           render.width, render.height);
        return refuse(Util::stringWithFormat(
            "Favels ran out of memory for a %i x %i image.  Try reducing Max Canvas Size in preferences.",
            render.width, render.height));
    }
    image.name = render.name;
    return image;
}

ImageData FavelApp::drawPreview(int edge, const RenderData& from, bool square)
{
    const QMath::IVec2 exported = getExportPixelSize(true, false);
    const bool hasPixels = exported.x != 0 || exported.y != 0;
    const int longest = std::max(exported.x, exported.y);
    if (hasPixels && !mDocument.mDocData.vectorMode)
        edge = std::min(edge, longest);
    const QMath::Vec4 area = getCroppedExportArea();
    RenderData render = PreviewLayout::fit(edge, area.z, area.w, square);
    render.frame = from.frame;
    render.layer = from.layer;
    render.cel = from.cel;
    render.postEffectMode = from.postEffectMode;
    render.name = from.name;
    render.oversampling = 1;
    render.fullRender = false;
    render.mainView = false;
    render.analysisRender = true;
    render.Favturing = mDocument.mDocData.Favturing != 0;
    if (from.cel)
        render.drawFlags &= ~(kGlowPass | kBackgroundPass);
    bool keepView = false;
    if (!mDocument.mDocData.vectorMode && hasPixels && edge == longest) {
        // Pixel-exact: the document at its own resolution.
        const RenderData exact = getDocumentRasterView(true, false);
        render.width = exact.width;
        render.height = exact.height;
        render.zoom = exact.zoom;
        render.panX = exact.panX;
        render.panY = exact.panY;
        render.oversampling = exact.oversampling;
        render.pixelSnapScale = exact.pixelSnapScale;
        keepView = true;
    }
    return drawToBuffer(render, keepView);
}
