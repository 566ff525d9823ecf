// Baking a layer's mask or its clipping into its cels: the mask or clipping layer is
// rendered and multiplies the alpha of every cel, then the mask goes or the clipping
// flag is cleared. One undo group; a refusal changes nothing.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/Layer.h"
#include "document/RenderData.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"

#include <map>
#include <vector>

namespace {

// The glow and background passes stay out of a mask's picture.
constexpr int kGlowAndBackgroundPasses = 0x2 | 0x4;

// The layer whose mask or clipping is baked: a mask stands for its parent.
const Layer* maskedLayer(const FavelApp& app)
{
    const Layer* layer = app.getLayer(app.getCurrentLayer() >= 0 ? app.getCurrentLayer() : -1);
    if (layer && layer->mType == Layer::LayerMask)
        layer = layer->getParentLayer();
    return layer;
}

int sourceLayerOf(const Layer& layer, bool clip)
{
    return clip ? layer.getClippingLayerNum() : layer.mStatic.maskLayer;
}

std::vector<int> keyFramesOf(const Layer& layer)
{
    std::vector<int> frames;
    for (const Cel* cel : layer.mCels) {
        if (cel)
            frames.push_back(cel->mProperties.firstFrame);
    }
    return frames;
}

} // namespace

bool FavelApp::canBakeMask()
{
    const Layer* layer = maskedLayer(*this);
    return layer && layer->mType == Layer::LayerPlain && layer->mStatic.maskLayer >= 0;
}

bool FavelApp::canBakeClip()
{
    const Layer* layer = getLayer(mDocument.mCurrentLayer >= 0 ? mDocument.mCurrentLayer : -1);
    return layer && layer->mType == Layer::LayerPlain && layer->getClippingLayerNum() >= 0;
}

namespace {

// The source layer's cels at the masked layer's key frames, each rendered once over
// the whole canvas; false when a render fails.
bool renderMaskSources(FavelApp& app, const Layer& layer, Layer& source, bool clip,
                       std::map<const Cel*, ImageData>& images)
{
    DocData& doc = app.getDocData();
    const DocData::FocusFrame focus = doc.focusFrame;
    doc.focusFrame = DocData::FocusFrame{};
    bool rendered = true;
    for (int frame : keyFramesOf(layer)) {
        Cel* cel = source.getCelAtFrame(frame);
        if (!cel || images.count(cel))
            continue;
        RenderData view = app.getDocumentRasterView(false, true);
        view.name = "Bake Mask";
        view.cel = cel;
        view.layer = &source;
        view.frame = float(cel->mProperties.firstFrame);
        view.noParentTransform = !clip;
        view.drawFlags &= ~kGlowAndBackgroundPasses;
        ImageData image = app.drawToBuffer(view, true);
        if (!image.hasPixels()) {
            rendered = false;
            break;
        }
        images.emplace(cel, std::move(image));
    }
    doc.focusFrame = focus;
    return rendered;
}

// The cel at the key frame made independent of its instances, which keep what it shows now.
Cel* independentKeyCel(FavelApp& app, const Layer& layer, int frame)
{
    Cel* cel = layer.getKeyCelAtFrame(frame);
    if (cel)
        cel = app.moveCelToInstance(cel->mIndex, true, false);
    if (cel)
        cel = app.deInstanceCel(cel->mIndex);
    return cel;
}

// Cells are recorded as a stroke against the snapshot, anything else as the whole cel.
void bakeMaskIntoCel(FavelApp& app, Cel& cel, const ImageData& mask, bool clip)
{
    const bool cells = cel.mType == Cel::FavelCel;
    CelRecordScope scope(app, cel, cells ? "Paint" : "Bake Layer Mask", !cells);
    cel.bakeMask(mask, !clip);
}

} // namespace

void FavelApp::bakeLayerMask(int layer, bool clip)
{
    ScopedBlock block("bakeLayerMask");
    Util::GUISuspender suspender;
    if (layer < 0 || layer >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Can't bake layer %i's mask\n", layer);
        return;
    }
    Layer* target = getLayer(layer);
    if (target->mType == Layer::LayerMask && target->getParentLayer()) {
        Loggin::instance()(LOG_ECHO, "Adjusting input to be mask's parent\n");
        target = target->getParentLayer();
        layer = target->mNumber;
    }
    if (target->mType != Layer::LayerPlain) {
        Loggin::instance()(LOG_ECHO, "Only normal layers can have masks baked\n");
        return;
    }
    const int sourceNumber = sourceLayerOf(*target, clip);
    Layer* source = sourceNumber >= 0 && sourceNumber < getLayerCount() ? getLayer(sourceNumber) : nullptr;
    if (!source) {
        Loggin::instance()(LOG_ECHO, clip ? "This layer isn't clipped\n" : "This layer doesn't have a mask\n");
        return;
    }
    if (!canRenderOffscreen() || getExportPixelSize(false, true).x <= 0) {
        Loggin::instance()(LOG_ECHO, "Baking a mask needs the canvas's renderer and a pixel resolution\n");
        return;
    }
    // Every picture is taken first: a render that fails leaves the document as it was.
    std::map<const Cel*, ImageData> images;
    if (!renderMaskSources(*this, *target, *source, clip, images)) {
        Loggin::instance()(LOG_ECHO, "The mask of layer %i could not be rendered\n", layer);
        return;
    }

    const int frame = mDocument.mCurrentFrame;
    UndoLinker linker(*this, "Bake Layer Mask", false);
    dropMoveBuffer();
    for (int key : keyFramesOf(*target)) {
        const auto image = images.find(source->getCelAtFrame(key));
        Cel* cel = image != images.end() ? independentKeyCel(*this, *target, key) : nullptr;
        if (!cel)
            continue;
        setCel(layer, key);
        copyToPrevoiusState();
        bakeMaskIntoCel(*this, *cel, image->second, clip);
    }
    if (clip) {
        Layer::StaticProps props = target->mStatic;
        props.clipped = false;
        setStaticLayerProperties(layer, props, true);
    } else {
        removeLayer(sourceNumber);
    }
    setCel(mDocument.mCurrentLayer, frame);
    currentCelWasModified();
    invalidateLayerCaches();
}
