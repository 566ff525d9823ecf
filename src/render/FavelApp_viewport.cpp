/*
 * Builds the main view's render record from the document, the window and the frame driver, and
 * works out which part of the canvas such a record shows. The steps depend on their order: turbo
 * settles the oversampling before the padding and the tile sizes are taken, and the view's scale
 * goes into the zoom before the post zoom is derived from it.
 */
#include "document/Favels.h"

#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGridFadeVisible = 0.05f;

QMath::Vec4 canvasColour(const DocData& doc)
{
    if (doc.canvasMode == 1 || doc.canvasMode == 3)
        return QMath::Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    // Red is the lowest byte, so 0x0080FF gives red 1, green about 0.5 and blue 0; the top byte is
    // ignored.
    const uint32_t c = doc.canvasColor;
    return QMath::Vec4(float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f,
                       1.0f);
}

} // namespace

RenderData FavelApp::getCurrentRenderData()
{
    const DocData& doc = mDocument.mDocData;
    const int width = getWindowWidth(), height = getWindowHeight();
    RenderData rd(width, height, doc.zoom, doc.viewPanX, doc.viewPanY);
    rd.Favturing = doc.Favturing != 0;
    rd.exactPan = true;
    rd.backgroundColor = canvasColour(doc);
    rd.postEffectMode = mFrameDriver.perLayerEffects ? 1 : 0;
    rd.frame = float(mDocument.mCurrentFrame);
    // A playback frame below 0 or at mFrameCount and beyond leaves the document's current frame in
    // place.
    if (mPlaybackFrame >= 0.0f && mPlaybackFrame < float(mDocument.mFrameCount))
        rd.frame = mPlaybackFrame;
    rd.fullRender = mFrameDriver.exportQualityCanvas;
    rd.oversampling = doc.antiAliasOff ? 1 : 2;
    if (doc.vectorMode && turboActive()) {
        rd.turbo = true;
        rd.oversampling = 1;
    }
    rd.supersampling = 1;
    const QMath::IVec2 padding = getRenderPadding(rd);
    rd.paddingX = padding.x;
    rd.paddingY = padding.y;
    // Oversampled tiles must split the view evenly.
    const int step = rd.supersampling * rd.oversampling;
    // Integer division drops the remainder: with a step of 2, a width of 1023 becomes 1022.
    rd.width = width / step * step;
    rd.height = height / step * step;
    // A scaled view (the pixel overview) counts in the zoom.
    const QMath::Matrix m = getViewportTransform(true);
    const float scale = QMath::Vec3(m[0], m[1], m[2]).length();
    rd.zoom = doc.zoom * scale;
    rd.pixelSnapScale = 0.0f;
    if (!doc.vectorMode && doc.pixelScale > 0 && mView.pixelZoom() > 0) {
        rd.pixelSnapScale = float(mView.pixelZoom());
        // A zoom of 8 with a pixel zoom of 2 gives a post zoom of 4, the factor that
        // FrameDriver::atPostZoom divides out.
        const float r = rd.zoom / rd.pixelSnapScale;
        if (r > 1.0f)
            rd.postZoom = r;
    }
    if (scale != 1.0f)
        rd.snapToPixel();
    // A hidden grid still shows while it lights up after a change.
    if (doc.gridDisabled && mLightupAmount > kGridFadeVisible) {
        rd.gridLightup = true;
        rd.lightupAmount = mLightupAmount;
        rd.mainView = true;
    }
    return rd;
}

QMath::Vec4 FavelApp::getClippedViewportArea(RenderData rd)
{
    const QMath::Vec4 canvas = getCanvasArea();
    if (!(rd.zoom > 0.0f))
        return canvas;
    // At zoom 2, pan 0 and tile 0, an 800 by 600 view spans -200 to 200 and -150 to 150. A canvas
    // with its top left at (-100, 100) and a size of 500 by 200 clips that to left -100, top 100,
    // width 300 and height 200, before padding.
    const float vw = float(rd.width) / rd.zoom, vh = float(rd.height) / rd.zoom;
    const float viewLeft = -rd.panX - vw * 0.5f + float(rd.sampleX) * vw;
    const float viewBottom = -rd.panY - vh * 0.5f + float(rd.sampleY) * vh;
    const float left = std::max(viewLeft, canvas.x), right = std::min(viewLeft + vw, canvas.x + canvas.z);
    const float top = std::min(viewBottom + vh, canvas.y), bottom = std::max(viewBottom, canvas.y - canvas.w);
    const float pad = float(rd.paddingX) / rd.zoom;
    return QMath::Vec4(left - pad, top + pad, right - left + 2 * pad, top - bottom + 2 * pad);
}
