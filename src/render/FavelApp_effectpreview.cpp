// The picture an effect editor shows: the document rendered up to one effect.
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/Locator.h"
#include "layers/ShaderProperties.h"

namespace {
// At four bytes a pixel, this many pixels take 16 MB.
constexpr long long kMaxPreviewPixels = 2048LL * 2048LL;
// The background and the overlays are not part of an effect's input.
constexpr int kPreviewPassesLeftOut = 0x2 | 0x4;
} // namespace

ImageData FavelApp::drawEffect(ShaderProperties* properties, bool withoutThisEffect)
{
    if (!properties)
        return ImageData();
    RenderData render = getDocumentRasterView(false, false);
    // Halving both sides quarters the area: a 4096 x 4096 view takes one step to 2048 x 2048,
    // which equals the limit and ends the loop. Zoom and snap scale halve with the size, so the
    // smaller picture keeps its framing.
    while ((long long)render.width * render.height > kMaxPreviewPixels) {
        render.width /= 2;
        render.height /= 2;
        render.zoom /= 2.0f;
        render.pixelSnapScale /= 2.0f;
    }
    if (!properties->layer)
        properties->layer = currentLayerOrRoot();
    Locator stop = properties->locator(int(render.frame));
    // The row in the locator is where the render stops, so one row further takes this effect in as
    // well.
    if (!withoutThisEffect)
        stop.property += 1;
    render.rowLocator = stop.toString();
    render.name = "Draw Effect Preview";
    render.noParentTransform = true;
    render.drawFlags &= ~kPreviewPassesLeftOut;
    // The transform is switched off in the document itself, so its earlier state must be put back
    // after the draw; one that was already off stays off.
    ShaderProperties* transform = properties->layer ? properties->layer->getProperty(Layer::TransformRow) : nullptr;
    const bool transformWasOn = transform && transform->enabled;
    if (transform)
        transform->enabled = false;
    ImageData image = drawToBuffer(render, true);
    if (transform)
        transform->enabled = transformWasOn;
    return image;
}
