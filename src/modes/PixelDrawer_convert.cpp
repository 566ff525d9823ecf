// Turning a Squares document into pixel-image layers: one document edit, one undo step.
#include "modes/PixelDrawer.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/ImageData.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "io/ImageCodec.h"
#include "modes/ShardDrawer.h"

#include <memory>

namespace {

// The cells of the canvas rectangle as RGBA pixels, one per cell.
ImageData cellsAsImage(Cel& cel, const DocData& doc)
{
    const int w = doc.x1 - doc.x0, h = doc.y1 - doc.y0;
    // Widened to size_t before multiplying, so the byte count is not worked out in int.
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size_t(w) * size_t(h) * 4]);
    const FavelCells cells = cel.favels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cells are indexed over the full grid, pixels over the canvas alone: with x0 2 and y0
            // 1, pixel (0, 0) comes from column 2, row 1.
            const Favel& f = cells[(doc.x0 + x) + (doc.y0 + y) * FavelApp::FAVEL_WIDTH];
            std::copy(f.color, f.color + 4, &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4]);
        }
    ImageData image(pixels.release(), w, h, false);
    // The caller has already refused a height below 1, so this does not divide by zero.
    image.aspect = float(w) / float(h);
    return image;
}

} // namespace

// Works in a fixed order: check the size, turn the cels into images, turn the layers into pixel
// layers, switch the mode, then set the document's settings and pixel size.
void PixelDrawer::convertToPixelLayers()
{
    FavelApp& app = FavelApp::instance();
    const DocData& doc = app.getDocData();
    const int w = doc.x1 - doc.x0, h = doc.y1 - doc.y0;
    // Every image is checked before the first change, so a refusal changes nothing.
    if (w < 1 || h < 1 || w > ImageCodec::kMaxSide || h > ImageCodec::kMaxSide ||
        int64_t(w) * int64_t(h) > ImageCodec::kMaxPixels) {
        Util::showAlert(Util::stringWithFormat(
            "The canvas of %i x %i squares cannot become pixel layers: images hold at most %i pixels a side.", w, h,
            ImageCodec::kMaxSide));
        return;
    }
    // Lives to the end of the method, so the undo states made below fall into one group.
    UndoLinker group(app, "Convert to Pixel Layers", false);
    // Read before anything changes and put back at the end, so the user keeps the same view.
    const float zoom = app.getTargetZoom();
    const QMath::Vec3 pan(app.getDocData().viewPanX, app.getDocData().viewPanY, 0);
    for (int i = 0; i < app.getCelCount(); ++i) {
        Cel* cel = app.getCelAtIndex(i);
        // Cels of other types, and those without cells, are left as they are.
        if (!cel || cel->mType != Cel::FavelCel || !cel->favels())
            continue;
        app.setCel(cel->mProperties.layer, cel->mProperties.firstFrame);
        CelRecordScope record(app, *cel, "Pixel Conversion");
        // The pixels are copied while the cel is still a cell cel; changeType must come after.
        const ImageData image = cellsAsImage(*cel, doc);
        cel->changeType(Cel::ImageCel);
        cel->setImage(image);
        // Finished once the image is in place, so the record spans both the type change and the
        // new image.
        record.finish();
    }
    for (int i = 0; i < app.getLayerCount(); ++i) {
        Layer* layer = app.getLayer(i);
        if (!layer || (layer->mType != Layer::LayerPlain && layer->mType != Layer::LayerMask) ||
            layer->mStatic.pixelLayer == 1)
            continue;
        app.rasterizeLayer(i);
        // Looked up again after rasterizeLayer, so that the copy includes what that call changed.
        Layer::StaticProps props = app.getLayer(i)->mStatic;
        props.pixelsPerCell = 1.0f;
        app.setStaticLayerProperties(i, props, true);
    }
    app.setCurrentDrawer("Shards");
    if (auto* shards = dynamic_cast<ShardDrawer*>(app.getCurrentDrawer())) {
        shards->mNumerator = shards->mDenominator = 1.0f;
        // The points depend on the column width, so they are recalculated when it changes.
        if (shards->getColumnWidth() != ShardDrawer::kDefaultWidth) {
            shards->mColumnWidth = ShardDrawer::kDefaultWidth;
            shards->calcPoints();
        }
        app.createRenderModeUndoState(false, false);
    }
    // Changed in one go and then recorded by a single document undo state.
    DocData& settings = app.getDocData();
    settings.vectorMode = 0;
    settings.sizeInPixels = 1;
    settings.showPixelGrid = 1;
    settings.gridDisabled = 1;
    app.createDocDataUndoState(false, false);
    // Each old square becomes one pixel, so the size in cells is the size in pixels.
    app.setCanvasPixelDimensions(QMath::IVec2(w, h), 1.0f, 1);
    app.setTargetZoom(zoom);
    app.setPan(pan.x, pan.y);
    Util::updateGUIValues(true);
}
