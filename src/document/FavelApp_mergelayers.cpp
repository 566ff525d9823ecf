// Merging layers: a layer into the one below it, a group's children into one layer
// that takes the group's place, the whole document into its bottom layer. Each is
// one undo step; a merge that cannot be done is refused before it changes anything.
#include "document/Favels.h"

#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/ShaderProperties.h"
#include "render/TykShader.h"
#include "tools/ToolBase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The layer's position among its parent's children; -1 when it has none there.
int positionInParent(const Layer& layer)
{
    const int64_t spot = layer.getParentSpot();
    return spot < 0 ? -1 : int(spot >> 32);
}

// Whether the layer's cels are images: a pixel layer, or a cel that shows an image.
bool holdsImages(const Layer& layer)
{
    if (layer.mStatic.pixelLayer)
        return true;
    return std::any_of(layer.mCels.begin(), layer.mCels.end(), [](Cel* cel) {
        Cel* shown = cel->resolve();
        return shown && !shown->favels();
    });
}

bool holdsImagesBelow(FavelApp& app, const Layer& group)
{
    return std::any_of(group.mChildren.begin(), group.mChildren.end(), [&](int number) {
        const Layer& child = *app.getLayer(number);
        return child.mType == Layer::LayerGroup ? holdsImagesBelow(app, child) : holdsImages(child);
    });
}

// What merging the layer needs that the document can't give: "" when nothing.
// masks: its mask and clipping are baked first; effects: its post effects are
// baked; pixels: its cels are composited as images, a cell layer's once it is
// rasterized.
std::string mergeNeeds(FavelApp& app, const Layer& layer, bool masks, bool effects, bool pixels)
{
    const bool renders = app.canRenderOffscreen();
    const bool resolution = app.getExportPixelSize(false, true).x > 0;
    if (masks && (layer.getMaskLayer() || layer.mStatic.clipped) && !(renders && resolution))
        return "Merging a layer with a mask or clipping needs the canvas's renderer and a pixel resolution.";
    if (effects && (layer.hasActivePostShaders() || layer.mType == Layer::LayerAdjustment)) {
        if (!renders)
            return "Merging a layer with effects needs the canvas's renderer.";
        // An effect that reads other pixels than the one it writes rasterizes the layer.
        pixels = pixels || !std::all_of(layer.mPostEffects.begin(), layer.mPostEffects.end(), [&](const auto& effect) {
            const TykShader* shader = app.getPostShader(effect->name);
            return !effect->enabled || !shader || shader->mAtomic;
        });
    }
    if (pixels && !renders)
        return "Merging pixel layers needs the canvas's renderer.";
    if (pixels && !layer.mStatic.pixelLayer && !resolution)
        return "Rasterizing a layer for a merge needs a pixel resolution.";
    return "";
}

// What merging the group's children would need that the document can't give: ""
// when nothing. The children are merged bottom up into child 0 unless that is an
// adjustment layer; once one of them holds images, all are composited as images.
std::string groupMergeNeeds(FavelApp& app, const Layer& group)
{
    const bool collapses =
        !group.mChildren.empty() && app.getLayer(group.mChildren[0])->mType != Layer::LayerAdjustment;
    const bool pixels = collapses && holdsImagesBelow(app, group);
    for (int number : group.mChildren) {
        const Layer& child = *app.getLayer(number);
        std::string needs;
        if (child.mType == Layer::LayerGroup)
            needs = groupMergeNeeds(app, child);
        if (needs.empty())
            needs = mergeNeeds(app, child, true, collapses, pixels);
        if (!needs.empty())
            return needs;
    }
    return "";
}

// The group's one child takes its place, its effects, blend mode, clipping, animated
// properties and mask, each change recorded; it stays hidden when the group was.
void handGroupToChild(FavelApp& app, Layer& group, Layer& child)
{
    const std::vector<BinaryData> effects = group.getPostShaderData();
    const std::vector<BinaryData> blends = group.getBlendShaderData();
    const std::vector<BinaryData> dynamic = group.getDynamicPropertyData();
    app.setCel(child.mNumber, app.getCurrentFrame());
    app.bakeLayerTransform(child.mNumber);
    app.moveLayerTimeline(child.mNumber, group.mParent, positionInParent(group));
    struct Copy {
        int kind;
        const char* name;
        bool (Layer::*set)(const std::vector<BinaryData>&);
        const std::vector<BinaryData>& data;
    };
    const Copy copies[] = {
        {UndoField::ModifyPostProcessSettings, "Copy PFX", &Layer::setPostShaderData, effects},
        {UndoField::ModifyBlendSettings, "Copy Blend Modes", &Layer::setBlendShaderData, blends},
        {UndoField::ModifyAllDynamicProperties, "Copy Dynamic Props", &Layer::setDynamicPropertyData, dynamic}};
    for (const Copy& copy : copies) {
        UndoRecordScope scope(app, copy.kind, copy.name);
        (child.*copy.set)(copy.data);
    }
    Layer::StaticProps props = child.mStatic;
    props.blendMode = group.mStatic.blendMode;
    props.clipped = group.mStatic.clipped;
    props.visible = props.visible && group.mStatic.visible;
    app.setStaticLayerProperties(child.mNumber, props, true);
    if (Layer* mask = group.getMaskLayer())
        app.moveLayerTimeline(mask->mNumber, child.mNumber, 0);
}

} // namespace

void FavelApp::mergeLayerDown(int layer)
{
    ScopedBlock block("mergeLayerDown");
    interruptActiveTool(ToolBase::InterruptLayerMerged);
    Util::GUISuspender suspender;
    UndoLinker linker(*this, "Merge Layer", false);
    if (layer < -1 || layer >= getLayerCount()) {
        Loggin::instance()(LOG_ECHO, "Can't merge layer %i down\n", layer);
        return;
    }
    const int frame = mDocument.mCurrentFrame;
    Layer* upper = getLayer(layer);
    if (upper->mType == Layer::LayerGroup || upper->mType == Layer::LayerRoot) {
        mergeGroup(layer);
        return;
    }
    if (upper->mType == Layer::LayerMask) {
        Util::debuggerBreak(upper->mParent == -1 ? "Merge:  Mask has no parent" : "Can't merge a sub-layer");
        return;
    }
    const int position = positionInParent(*upper);
    if (position <= 0) {
        Util::debuggerBreak("Can't merge the bottom layer in a group");
        return;
    }
    Layer* lower = getLayer(upper->getParentLayer()->mChildren[size_t(position - 1)]);
    if (!lower) {
        Util::debuggerBreak("No lower layer found for merge");
        return;
    }
    if (upper->mType != Layer::LayerPlain || lower->mType != Layer::LayerPlain) {
        showWarning(upper->mType != Layer::LayerPlain ? "Can't merge this layer." : "Can't merge down to this layer.");
        return;
    }
    const bool pixels = holdsImages(*upper) || holdsImages(*lower);
    std::string needs = mergeNeeds(*this, *upper, true, false, pixels);
    if (needs.empty())
        needs = mergeNeeds(*this, *lower, false, false, pixels);
    if (!needs.empty()) {
        Loggin::instance()(LOG_ECHO, "Can't merge layer %i down: %s\n", layer, needs.c_str());
        showWarning(needs);
        return;
    }

    // What the renderer applies to the upper layer alone goes into its cels.
    if (upper->getMaskLayer())
        bakeLayerMask(upper->mNumber, false);
    if (upper->mStatic.clipped)
        bakeLayerMask(upper->mNumber, true);
    // A marker record, closed by the first record of the merge.
    UndoRecordScope(*this, UndoField::Nothin, "nothin").release();
    // Both become pixel layers when either is one.
    if (upper->mStatic.pixelLayer != lower->mStatic.pixelLayer)
        rasterizeLayer(upper->mStatic.pixelLayer ? lower->mNumber : upper->mNumber);
    if (upper->mStatic.pixelLayer != lower->mStatic.pixelLayer) {
        Loggin::instance()(LOG_ECHO, "Can't merge layer %i down: it couldn't be rasterized\n", layer);
        finishUndoState();
        return;
    }
    Loggin::instance()(LOG_INFO, "Merge layer %i down\n", layer);
    dropMoveBuffer();
    const bool suppressed = mSuppressCelScriptEvents;
    mSuppressCelScriptEvents = true;
    // Both layers get a key cel wherever either has one, so that every frame merges.
    for (int f = 0; f < mDocument.mFrameCount; ++f) {
        Cel* top = upper->getKeyCelAtFrame(f);
        Cel* bottom = lower->getKeyCelAtFrame(f);
        if (!top && !bottom)
            continue;
        top = top ? top : createCelAt(upper->mNumber, f, false);
        bottom = bottom ? bottom : createCelAt(lower->mNumber, f, false);
        if (!top || !bottom) {
            Util::showAlert("There was a problem merging layers.  Please contact Ostrelin support and let us know "
                            "about it!\n");
            Loggin::instance()(LOG_ERROR, "Problem finding cels to merge on layers %i and %i, frame %i.  Quitting.\n",
                               upper->mNumber, lower->mNumber, f);
            mSuppressCelScriptEvents = suppressed;
            return;
        }
        top->closeEditing();
        bottom->closeEditing();
    }
    for (int f = 0; f < mDocument.mFrameCount; ++f) {
        Cel* top = upper->getKeyCelAtFrame(f);
        Cel* bottom = lower->getKeyCelAtFrame(f);
        if (!top || !bottom)
            continue;
        Loggin::instance()(LOG_INFO, "Merging cels at (%i, %i) and (%i, %i)\n", int(top->mProperties.layer),
                           int(top->mProperties.firstFrame), int(bottom->mProperties.layer),
                           int(bottom->mProperties.firstFrame));
        mergeCels(top->mIndex, bottom->mIndex);
        if (UndoField* newest = undoSuspended() ? nullptr : newestUndoState())
            newest->name = "Merge Layers";
    }
    // What was shown of either layer is in the merged content now.
    if (upper->mStatic.visible && !lower->mStatic.visible) {
        Layer::StaticProps shown = lower->mStatic;
        shown.visible = true;
        setStaticLayerProperties(lower->mNumber, shown, true);
    }
    removeLayer(upper->mNumber);
    postUpdatesForLayer(lower->mNumber);
    if (!undoSuspended())
        finishUndoState();
    setCel(lower->mNumber, frame);
    Util::updateGUIValues(true);
    setNeedsSave();
    mSuppressCelScriptEvents = suppressed;
    if (!verifyCels())
        Util::debuggerBreak("Cel verification failed");
}

void FavelApp::flattenImage()
{
    mergeLayerDown(-1);
}

void FavelApp::mergeGroup(int group)
{
    UndoLinker linker(*this, "Merge Group", false);
    Layer* merged = group >= -1 && group < getLayerCount() ? getLayer(group) : nullptr;
    if (!merged || (merged->mType != Layer::LayerGroup && merged->mType != Layer::LayerRoot))
        return;
    Loggin::instance()(LOG_ECHO, "Merging group %s\n", merged->getDescription().c_str());
    if (const std::string needs = groupMergeNeeds(*this, *merged); !needs.empty()) {
        Loggin::instance()(LOG_ECHO, "Can't merge group %i: %s\n", group, needs.c_str());
        showWarning(needs);
        return;
    }
    // Each merged subgroup leaves its place to its one remaining layer or to nothing.
    std::vector<Layer*> subgroups;
    for (int child : merged->mChildren) {
        if (getLayer(child)->mType == Layer::LayerGroup)
            subgroups.push_back(getLayer(child));
    }
    for (Layer* subgroup : subgroups)
        mergeGroup(subgroup->mNumber);
    // Baking a mask takes its layer out, which renumbers the layers after it: the
    // masked children are held as layers, not numbers.
    std::vector<Layer*> masked;
    for (int child : merged->mChildren) {
        if (getLayer(child)->getMaskLayer())
            masked.push_back(getLayer(child));
    }
    for (Layer* layer : masked)
        bakeLayerMask(layer->mNumber, false);
    // Once a child holds images, every child merged into the bottom one is rasterized.
    bool pixels = false;
    while (merged->mChildren.size() >= 2) {
        Layer* bottom = getLayer(merged->mChildren[0]);
        if (bottom->mType != Layer::LayerPlain)
            break;
        setCel(bottom->mNumber, mDocument.mCurrentFrame);
        bakeShaders(bottom, bottom, true);
        if (bottom->mStatic.pixelLayer)
            pixels = true;
        else if (pixels)
            rasterizeLayer(bottom->mNumber);
        Layer* next = getLayer(merged->mChildren[1]);
        if (next->mType == Layer::LayerAdjustment) {
            Loggin::instance()(LOG_ECHO, "Found adjustment layer while merging group\n");
            bakeShaders(bottom, next, false);
            setCel(next->mNumber, mDocument.mCurrentFrame);
            removeLayer(next->mNumber);
            pixels = pixels || bottom->mStatic.pixelLayer;
            continue;
        }
        if (next->mType != Layer::LayerPlain) {
            Util::debuggerBreak("Merge group found unexpected layer type:  %s\n",
                                Layer::nameForLayerType(next->mType).c_str());
            break;
        }
        if (!pixels && next->mStatic.pixelLayer) {
            rasterizeLayer(bottom->mNumber);
            pixels = true;
        } else if (pixels) {
            rasterizeLayer(next->mNumber);
        }
        bakeShaders(next, next, true);
        if (!undoSuspended())
            finishUndoState();
        const size_t before = merged->mChildren.size();
        mergeLayerDown(next->mNumber);
        if (merged->mChildren.size() == before)
            break;
    }
    if (merged->mType == Layer::LayerRoot)
        return;
    // A group whose children could not become one keeps them.
    if (merged->mChildren.size() == 1)
        handGroupToChild(*this, *merged, *getLayer(merged->mChildren[0]));
    if (merged->mChildren.empty())
        removeLayer(merged->mNumber);
}

bool FavelApp::canMergeCurrentLayer()
{
    Layer* layer = currentLayerOrRoot();
    if (layer && layer->mType == Layer::LayerMask)
        layer = layer->getParentLayer();
    if (!layer)
        return false;
    if (layer->mType == Layer::LayerGroup || layer->mType == Layer::LayerRoot)
        return true;
    return layer->mType == Layer::LayerPlain && positionInParent(*layer) > 0;
}
