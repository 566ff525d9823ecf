// The rendered images that tools sample: the pixel composite of the whole
// document and the last canvas picture in the current view.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/TykFBO.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

constexpr int kGlowPass = 0x2;
// Limit for each side of the composite, in pixels.
constexpr int kMaxCompositeSide = 4096;

} // namespace

void FavelApp::updatePixelComposite()
{
    ScopedBlock block("updatePixelComposite");
    RenderData render = getDocumentRasterView(true, true);
    render.name = "Pixel Composite Update";
    render.analysisRender = true;
    render.drawFlags &= ~kGlowPass;
    // Only the size is cut; zoom and pan stay, so a larger document is cropped, not scaled down.
    render.width = std::min(render.width, kMaxCompositeSide);
    render.height = std::min(render.height, kMaxCompositeSide);
    // The pan is already final, so keepView must be true; otherwise drawToBuffer would treat it as
    // a fraction of the image size.
    mPixelComposite = drawToBuffer(render, true);
    mPixelCompositeScale = render.zoom * render.postZoom;

    // Reset only after the render, which needs the real oversampling. The matrix below is then
    // taken without padding or extra samples.
    render.oversampling = 1;
    render.supersampling = 1;
    render.paddingX = render.paddingY = 0;
    FavelDrawer* drawer = getCurrentDrawer();
    const QMath::Vec3 corner = drawer ? drawer->getCanvasTopLeft() : QMath::Vec3();
    const QMath::Vec3 at = render.getLayerToPixelMatrix(false).xformPt(corner);
    // The casts cut toward zero: a corner at (-12.7, 8.2) gives (12, 8).
    mPixelCompositeOrigin = QMath::IVec2(int(-at.x), int(at.y));
}

void FavelApp::updateLastCanvasImage()
{
    ScopedBlock block("updateLastCanvasImage");
    const std::optional<RenderData>& last = mRenderPipeline->lastView();
    TykFBO* snapshot = getGLResources().targets[GLResources::kLastCanvas].get();
    // A valid image is kept as it is, so a new picture is made only once the old one has been
    // invalidated.
    if (mLastCanvasImage.valid || doingStroke() || !last || !snapshot)
        return;
    RenderData current = getCurrentRenderData();
    current.supersampling = 1;
    // Changed on a copy, so the pipeline's stored view keeps its own sampling.
    RenderData stored = *last;
    stored.oversampling = 1;
    stored.supersampling = 1;
    // The horizontal padding is used on both axes, as in paddedBytes: 800 x 600 with padding 16
    // gives 832 x 632.
    const QMath::IVec2 size(current.width + 2 * current.paddingX, current.height + 2 * current.paddingX);
    TykFBO& worker = getGLResources().made(1, size, mGLContext);
    // Leaving here keeps the image invalid, so a later call tries again.
    if (!worker.setSize(size.x, size.y))
        return;
    clearFBO(&worker, false);
    worker.enable();
    worker.capture();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, snapshot->getTexID(0));
    superimposeViews(current, stored, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    worker.disable();
    mLastCanvasImage = worker.toData(0);
}
