// The redraw after an edit limited to the cells it wrote. A redraw is limited
// when what the picture is drawn from, besides the current cel's cells, is what
// the last redraw was drawn from (regionRedrawKey), and the cells written since
// then are known: the document's rectangle of cells stale on the GPU, with what
// texture uploads took off it in between. The layers below and above the current
// one come from the vertical caches, whose edits clear them; the scene itself
// refuses to be limited where it would capture a cache or draw another cel
// (RenderPipeline::limitAllowed). Display modes whose cells reach far from their
// place (custom shapes, Voronoi, bevels), textures drawn over the cells, wrapping,
// floating cells, outlines and image cels draw the whole picture.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Layer.h"
#include "foundation/BinaryData.h"
#include "geometry/FavelDrawer.h"
#include "render/RenderPipeline.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The most cells a limited redraw redraws; a larger edit draws the whole picture.
constexpr int64_t kMaxCells = int64_t(1) << 16;
// Cells whose place lies this far around the written ones hold the written
// cells' bodies between them.
constexpr int kCellMargin = 2;

bool cellsStayInPlace(const std::string& mode) { return mode == "Standard" || mode == "Pixel"; }

unsigned int hashOf(const std::string& text)
{
    return Util::hashData(reinterpret_cast<const unsigned char*>(text.data()), int64_t(text.size()));
}

} // namespace

GridBaseCache::Key FavelApp::regionRedrawKey(const RenderData& render)
{
    const DocData& doc = mDocument.mDocData;
    unsigned char block[DocData::kBlockBytes] = {};
    doc.writeBlock(block);
    const QMath::Vec4& bg = render.backgroundColor;
    Cel* cel = getCurrentCel();
    GridBaseCache::Key key{double(render.width), double(render.height), double(render.zoom), double(render.panX),
                           double(render.panY), double(render.paddingX), double(render.paddingY),
                           double(render.pixelSnapScale), double(render.postZoom), double(render.oversampling),
                           double(render.supersampling), double(render.drawFlags), double(render.frame),
                           double(render.fullRender), double(render.turbo), double(render.gridLightup),
                           double(render.lightupAmount), double(render.mainView), double(render.Favturing),
                           double(render.postEffectMode), double(bg.x), double(bg.y), double(bg.z), double(bg.w),
                           double(Util::hashData(block, DocData::kBlockBytes)), double(mDocument.mCurrentLayer),
                           double(mDocument.mCurrentFrame), double(mLayerAuditionMode),
                           double(getGlowSampling(render)), double(reinterpret_cast<uintptr_t>(cel)),
                           double(reinterpret_cast<uintptr_t>(cel ? cel->favels().get() : nullptr)),
                           double(reinterpret_cast<uintptr_t>(getCurrentDrawer()))};
    Layer* layer = getLayer(mDocument.mCurrentLayer);
    if (!layer)
        return key;
    const Layer::DynamicProps d = getLayerDynamicPropertiesAtFramef(layer->mNumber, render.frame);
    const Layer::StaticProps& s = layer->mStatic;
    key.insert(key.end(), {double(d.opacity), double(d.glow), double(d.x), double(d.y), double(d.angle),
                           double(d.scaleX), double(d.scaleY), double(d.gridColor.x), double(d.gridColor.y),
                           double(d.gridColor.z), double(d.gridColor.w), double(d.gridWidth), double(s.visible),
                           double(s.onionSkin), double(s.halftone), double(s.tilingMode), double(s.clipped),
                           double(s.maskLayer), double(s.passGlow), double(s.pixelLayer), double(hashOf(s.blendMode)),
                           double(layer->mParent), double(layer->mType)});
    for (const BinaryData& set : layer->getBlendShaderData())
        key.push_back(double(Util::hashData(set.data, set.size)));
    return key;
}

std::optional<CanvasBox> FavelApp::regionRedrawBox(const RenderData& render)
{
    FrameDriver::RegionRedraw& region = mFrameDriver.region;
    region.addCells(mDocument.gridUploadRect());
    GridBaseCache::Key key = regionRedrawKey(render);
    const bool sameKey = !region.key.empty() && key == region.key;
    region.key = std::move(key);
    const QMath::Vec4 cells = region.takenCells;
    FavelDrawer* drawer = getCurrentDrawer();
    const Layer* layer = getLayer(mDocument.mCurrentLayer);
    Cel* cel = getCurrentCel();
    const Cel* content = cel ? cel->resolve() : nullptr;
    if (!region.enabled || !sameKey || !drawer || !cellsStayInPlace(drawer->getName()) || !layer ||
        layer->mParent != -1 || !cel || cel->mType != Cel::FavelCel || !content || !content->outlines.cells.empty() ||
        mDocument.mDocData.wrapPreview || render.Favturing || getMoveBuffer()->hasContent() || render.fullRender ||
        !(cells.x < cells.z && cells.y < cells.w))
        return std::nullopt;
    const int x0 = std::max(0, int(std::floor(cells.x)) - kCellMargin);
    const int y0 = std::max(0, int(std::floor(cells.y)) - kCellMargin);
    const int x1 = std::min(FAVEL_WIDTH, int(std::ceil(cells.z)) + kCellMargin);
    const int y1 = std::min(FAVEL_HEIGHT, int(std::ceil(cells.w)) + kCellMargin);
    if (x0 >= x1 || y0 >= y1 || int64_t(x1 - x0) * int64_t(y1 - y0) > kMaxCells)
        return std::nullopt;
    // The places of these modes' cells run with their rows and columns: the ring
    // around the cells bounds them.
    CanvasBox box;
    for (int x = x0; x < x1; ++x) {
        box.add(drawer->getPosForFavel(x, y0));
        box.add(drawer->getPosForFavel(x, y1 - 1));
    }
    for (int y = y0; y < y1; ++y) {
        box.add(drawer->getPosForFavel(x0, y));
        box.add(drawer->getPosForFavel(x1 - 1, y));
    }
    return box;
}

// The rectangle is taken off the document even when no texture upload took it:
// the cell texture is then sent whole at its next use.
void FavelApp::forgetRedrawnCells()
{
    FrameDriver::RegionRedraw& region = mFrameDriver.region;
    region.takenCells = FrameDriver::RegionRedraw().takenCells;
    const QMath::Vec4& stale = mDocument.gridUploadRect();
    if (stale.x < stale.z && stale.y < stale.w) {
        mDocument.markGridUploaded();
        mRenderPipeline->cels().forgetCellTexture();
    }
}
