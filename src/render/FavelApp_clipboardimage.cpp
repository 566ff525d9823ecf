// The selection's picture for the clipboard: Copy and Cut ask for it, and the next
// frame renders the current cel's selected cells at the current frame, every other
// pixel transparent, and puts it on the clipboard beside the cells' data.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "foundation/Loggin.h"
#include "foundation/UtilClipboard.h"
#include "geometry/FavelDrawer.h"
#include "render/ClipboardPicture.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int kGlowPass = 0x2;
constexpr int kBackgroundPass = 0x4;

// Pixels per canvas unit of the copy: the document's pixel resolution, or the
// view's zoom in vector mode or when that resolution is below one pixel a unit.
float copyZoom(const DocData& doc)
{
    const float exact = float(doc.pixelsPerCell) * float(doc.pixelScale > 1 ? doc.pixelScale : 1);
    return doc.vectorMode || exact < 1.0f ? doc.zoom : exact;
}

// Truncated, and held to the range of an int.
int wholePixels(float v)
{
    return int(std::clamp(double(v), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// The current layer's cel alone at the current frame, centred on the box centre
// at the picture's size and zoom.
RenderData copyRender(FavelApp& app, const ClipboardPicture& size, QMath::Vec3 centre)
{
    RenderData render = app.getCurrentRenderData();
    render.name = "Copy to Clipboard";
    render.width = size.width;
    render.height = size.height;
    render.zoom = size.zoom;
    render.postZoom = 1.0f;
    if (render.pixelSnapScale != 0.0f)
        render.pixelSnapScale = size.zoom;
    render.panX = -centre.x;
    render.panY = -centre.y;
    render.frame = float(app.getCurrentFrame());
    render.layer = app.getLayer(app.getCurrentLayer());
    render.cel = app.getCurrentCel();
    render.drawFlags &= ~(kGlowPass | kBackgroundPass);
    return render;
}

// Clears every pixel (rows from the bottom, as rendered) whose centre lies on no
// selected cell of the current layer.
void keepSelectedCells(FavelApp& app, FavelDrawer& drawer, ImageData& image, RenderData render)
{
    render.oversampling = 1;
    render.supersampling = 1;
    render.paddingX = render.paddingY = 0;
    const QMath::Matrix toCanvas = render.getLayerToPixelMatrix(false).inverse();
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            const QMath::Vec3 canvas = toCanvas.xformPt(QMath::Vec3(float(column) + 0.5f, float(row) + 0.5f, 0.0f));
            const QMath::Vec3 p = app.mCurrentLayerTransformInverse.xformPt(canvas);
            const int index = drawer.getFavelIndex(QMath::Vec3(p.x, -p.y, p.z));
            if (index == -1 || app.selectionPositionOf(index) < 0)
                std::memset(image.pixels + (int64_t(row) * image.width + column) * 4, 0, 4);
        }
    }
}

} // namespace

// The floating pixels, or the selected ones without lifting them, as "PIXELS" data
// with their upright picture; a cut clears them afterwards.
void FavelApp::copyPixelsToClipboard(bool cut)
{
    const bool floating = PixelBrush::hasMoveBuffer();
    if (!floating && !PixelBrush::hasPixelSelection() && !hasFavelSelection())
        return;
    const ImageData picture = (floating ? PixelBrush::moveBuffer : PixelBrush::generateMoveBuffer(false, false)).toImage(false);
    const BinaryData data = (floating ? PixelBrush::moveBuffer : PixelBrush::generateMoveBuffer(false, true)).toData();
    mClipboardImage = picture;
    if (!Util::copyToClipboard(data.data, data.size, picture))
        return;
    if (cut)
        clear(true, false, true);
}

void FavelApp::requestCopy(bool cut)
{
    (cut ? mCutRequested : mCopyRequested) = true;
    postRedraw(cut ? "Cut" : "Copy", false);
}

void FavelApp::copySelectionImageToClipboard()
{
    Loggin::instance()(4, "Copy to clipboard!\n");
    const bool cut = mCutRequested;
    mCopyRequested = mCutRequested = false;
    if (imageCelSelected()) {
        copyPixelsToClipboard(cut);
        return;
    }
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer || !hasFavelSelection())
        return;
    const auto [corner, box] = drawer->getSelectionBounds(true);
    const ClipboardPicture size = ClipboardPicture::fit(box.x, box.y, copyZoom(mDocument.mDocData));
    const QMath::Vec3 centre(corner.x + box.x * 0.5f, corner.y - box.y * 0.5f, 0.0f);
    const RenderData render = copyRender(*this, size, centre);
    // The copy's view is not the canvas's: the caches must not keep it.
    clearCache();
    ImageData picture = size.width > 0 && size.height > 0 ? drawToBuffer(render, true) : ImageData();
    clearCache();
    if (picture.hasPixels()) {
        keepSelectedCells(*this, *drawer, picture, render);
        picture = picture.yFlipped();
    }
    mClipboardImage = picture;
    mClipboardImageOrigin = QMath::IVec2(wholePixels(corner.x * size.zoom), wholePixels(-corner.y * size.zoom));
    // The cells come with their picture, or alone when it could not be rendered.
    copyCellsToClipboard(cut, mClipboardImage);
}
