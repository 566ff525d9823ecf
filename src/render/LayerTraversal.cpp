/*
 * Turns the layer tree into a flat list of render steps over a fixed pool of framebuffer slots;
 * nothing is drawn here. createRenderPath resets the planning state, then getRenderPathForLayer
 * and addChildren recurse into each other, each path carrying its steps and the slot that ends up
 * holding its picture. Slots are claimed with getFBO and given back with release during planning,
 * so the steps are right only when run in list order. A composited child's output stays claimed
 * for clipToBase, which otherwise plans the clipping base again. A slot of -1 stands for no
 * buffer.
 */
#include "render/LayerTraversal.h"

#include "document/Document.h"
#include "document/Layer.h"
#include "document/PreviewIcon.h"
#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cmath>

namespace {

void append(std::vector<RenderStep>& to, const std::vector<RenderStep>& steps)
{
    to.insert(to.end(), steps.begin(), steps.end());
}

bool isGroupOrRoot(const Layer& l) { return l.mType == Layer::LayerGroup || l.mType == Layer::LayerRoot; }

} // namespace

// The small offsets keep a frame just under a whole number from truncating down: 2.9995 gives cel
// frame 3. The icon offset is wider, so 2.995 gives icon frame 3 but cel frame 2.
LayerTraversal::LayerTraversal(const Document& document, const RenderData& render)
    : mDocument(document), mRender(render), mCelFrame(int(render.frame + 0.001f)), mIconFrame(int(render.frame + 0.01f))
{
}

// Claims the lowest free slot. When the pool is used up it returns -1 and notes the layer once;
// planning goes on with that -1 in the steps.
int LayerTraversal::getFBO(int layer)
{
    for (int i = 0; i < RenderStep::kPoolSize; ++i) {
        if (!FBOUsed[size_t(i)]) {
            FBOUsed[size_t(i)] = true;
            return i;
        }
    }
    if (std::find(mStarved.begin(), mStarved.end(), layer) == mStarved.end())
        mStarved.push_back(layer);
    return -1;
}

// Ignores -1, so callers may pass on a slot that getFBO could not give.
void LayerTraversal::release(int slot)
{
    if (slot >= 0 && slot < RenderStep::kPoolSize)
        FBOUsed[size_t(slot)] = false;
}

int LayerTraversal::fbosLeft() const { return int(std::count(FBOUsed.begin(), FBOUsed.end(), false)); }

bool LayerTraversal::wholeFramePreview() const
{
    return mRender.analysisRender && mRender.frame == std::floor(mRender.frame);
}

// A hidden layer is drawn for its own preview icon while that is not made yet,
// and when it is the layer the path was asked for.
bool LayerTraversal::shownWhileHidden(const Layer& layer, int n) const
{
    const bool iconMissing =
        mIconFrame < 0 || size_t(mIconFrame) >= layer.mIcons.size() || layer.mIcons[size_t(mIconFrame)].hash == 0;
    return (wholeFramePreview() && iconMissing) || n == gAuditionLayer;
}

// Halftone layers show opacity as cell size, so they clip at full strength.
float LayerTraversal::clipOpacity(const Layer* layer) const
{
    if (!layer || layer->mStatic.halftone)
        return 1.0f;
    return layer->dynamicDataf(mRender.frame).opacity;
}

RenderPath LayerTraversal::createRenderPath(int layer, bool verticalCaching)
{
    FBOUsed.fill(false);
    mStarved.clear();
    // Keeps the layer asked for even when its parent is planned instead, so a hidden adjustment
    // still takes part in that plan.
    gAuditionLayer = layer;
    int planned = layer;
    // An adjustment needs what lies under it: its parent is planned.
    if (const Layer* asked = layer >= 0 ? mDocument.getLayer(layer) : nullptr) {
        if (asked->mType == Layer::LayerAdjustment)
            planned = asked->mParent;
    }
    gVerticalCaching = verticalCaching;
    canCache = true;
    clipFBO = clipFBOLayer = -1;
    _depth = 0;

    RenderPath path = getRenderPathForLayer(planned, -1);
    if (path.steps.empty())
        Util::debuggerBreak("Got no render path");
    // The picture of a single layer is composited over an empty buffer as a last step; for -1 the
    // path already starts from the root's background.
    if (layer != -1) {
        const int b = getFBO(planned);
        path.steps.push_back(RenderStep::empty(b, "", depth(), fbosLeft()));
        const int w = getFBO(planned);
        path.steps.push_back(RenderStep::composite(planned, path.resultFBO, b, w, "", depth(), fbosLeft()));
        release(b);
        release(path.resultFBO);
        path.resultFBO = w;
    }
    path.starvedLayers = mStarved;
    for (const RenderStep& step : path.steps)
        step.verifyStep(mDocument);
    return path;
}

// Plans layer n, with in the slot of the picture beneath it, or -1 for none. An empty step list
// tells the caller that there is nothing to add, whatever resultFBO says.
RenderPath LayerTraversal::getRenderPathForLayer(int n, int in)
{
    RenderPath path;
    std::vector<RenderStep>& steps = path.steps;
    const Layer* found = mDocument.getLayer(n < 0 ? -1 : n);
    if (!found) {
        Util::debuggerBreak("Asking for render path of null layer");
        return path;
    }
    const Layer& L = *found;
    const bool adjustment = L.mType == Layer::LayerAdjustment;
    int result = -1;

    // A hidden layer is a transparent buffer.
    if (!L.mStatic.visible && !adjustment && !shownWhileHidden(L, n)) {
        const int s = getFBO(n);
        steps.push_back(RenderStep::empty(s, "", depth(), fbosLeft()));
        path.resultFBO = s;
        return path;
    }
    if (L.mType == Layer::LayerPlain || L.mType == Layer::LayerMask) {
        const int s = getFBO(n);
        steps.push_back(RenderStep::layer(n, s, "", depth(), fbosLeft()));
        result = s;
    }
    if (adjustment) {
        // An adjustment with nothing under it contributes nothing.
        if ((!L.mStatic.visible && n != gAuditionLayer) || in == -1)
            return path;
        // Works on a copy, since in belongs to the caller and is read again as the lower picture
        // when the adjustment is clipped.
        const int s = getFBO(n);
        steps.push_back(RenderStep::matchSize(in, s, "Pre-Copy", depth(), fbosLeft()));
        steps.push_back(RenderStep::copy(in, s, "Copy for adjustment layer", depth(), fbosLeft()));
        result = s;
    }

    // A flattened group's children land directly on the buffer of its parent.
    const bool flatten = L.groupCanBeFlattened(mRender) && _depth == 0;
    if (flatten)
        result = in;
    if (n < 0) {
        const int s = getFBO(n);
        steps.push_back(RenderStep::background(s, "Blank for Root", depth(), fbosLeft()));
        result = s;
    }
    // _depth counts the unflattened levels around the children; above 0 they are neither flattened
    // nor fast composited.
    if (!flatten)
        ++_depth;
    addChildren(L, path, result);
    if (!flatten)
        --_depth;
    path.resultFBO = result;
    if (steps.empty())
        return path;

    const int mode = mRender.postEffectMode;
    if (adjustment && !mRender.noShortcuts && mode == 0)
        steps.push_back(RenderStep::postProcess(n, result, "", depth(), fbosLeft()));

    // Only a real mask is followed: a broken link must not lead back into the layer.
    const Layer* mask = L.getMaskLayer();
    if (mask && mask->mType == Layer::LayerMask && mask->mStatic.visible) {
        RenderPath mp = getRenderPathForLayer(L.mStatic.maskLayer, -1);
        // Claimed before either source is released, so the clip does not write into a slot it
        // reads. The clip goes behind the mask's own steps, which must have run by then.
        const int s = getFBO(n);
        mp.steps.push_back(RenderStep::clip(n, result, mp.resultFBO, adjustment ? in : -1, s, clipOpacity(mask), 1, "",
                                            depth(), fbosLeft()));
        release(result);
        release(mp.resultFBO);
        append(steps, mp.steps);
        result = s;
    }

    // A flattened group's picture shares a buffer with the layers beneath it, so an effect run
    // here would change those too.
    const bool flattenedGroup = flatten && n >= 0;
    const bool wantsEffects = !L.mPostEffects.empty() || mRender.analysisRender || mode == 1;
    if (!flattenedGroup && wantsEffects && !mRender.noShortcuts && mode != 3 && !adjustment) {
        if (mode == 0 || !isGroupOrRoot(L))
            steps.push_back(RenderStep::postProcess(n, result, "", depth(), fbosLeft()));
        if (L.mType == Layer::LayerPlain && mode == 1) {
            for (const Layer* affector : L.getPostAffectors())
                steps.push_back(RenderStep::postProcess(affector->mNumber, result, "", depth(), fbosLeft()));
        }
    }
    path.resultFBO = result;
    return path;
}

// Stacks the children of L onto result in list order. Take two plain children, neither masked nor
// fast composited, over a background in slot 0: the first is drawn in 1 and composited into 2,
// then 0 is freed and 1 held. The second is drawn in 0, slot 1 is freed and claimed as its
// destination, and 2 is freed, so result is 1.
void LayerTraversal::addChildren(const Layer& L, RenderPath& path, int& result)
{
    std::vector<RenderStep>& steps = path.steps;
    const int current = mDocument.getCurrentLayer();
    const Layer* currentLayer = mDocument.getLayer(current);
    for (int n : L.mChildren) {
        const Layer* child = mDocument.getLayer(n);
        if (!child) {
            getRenderPathForLayer(n, result); // reports the missing layer
            continue;
        }
        RenderStep S;
        S.depth = depth();
        const bool hiddenInPreview = wholeFramePreview() && !child->mStatic.visible;
        // Everything from the current layer on may change while the user works.
        if (n == current || mDocument.celResolvesToCurrentCel(child->getCelAtFrame(mCelFrame)) ||
            (child->mType != Layer::LayerMask && child->mStatic.maskLayer == current))
            canCache = false;

        const bool visible = child->isVisible() || n == gAuditionLayer;
        // Drawn straight into result without a slot of its own. With vertical caching on, this
        // ends once canCache is false.
        if (_depth == 0 && (canCache || !gVerticalCaching) && result != -1 && child->layerCanFastComposite(mRender)) {
            if (visible) {
                steps.push_back(RenderStep::layerFastComposite(n, result, "", depth(), fbosLeft()));
                steps.back().cacheable = canCache;
            }
            continue;
        }

        RenderPath sub = getRenderPathForLayer(n, result);
        if (sub.steps.empty())
            continue;
        // Has to come before the held slot is let go below, because clipToBase may still read it.
        const int base = child->getClippingLayerNum();
        if (base != -1 && !mRender.noShortcuts)
            clipToBase(n, base, sub, child->mType == Layer::LayerAdjustment ? result : -1);
        // A base's output is held only into the very next child.
        if (clipFBO != -1) {
            if (FBOUsed[size_t(clipFBO)])
                release(clipFBO);
            clipFBO = clipFBOLayer = -1;
        }

        int lower = result;
        append(steps, sub.steps);
        result = sub.resultFBO;
        // With no buffer yet, as for the first child of an unflattened group, an empty one is
        // planned as the lower picture.
        if (lower == -1) {
            const int s = getFBO(n);
            steps.push_back(
                RenderStep::empty(s, Util::swf("blank for %s)", L.mStatic.name.c_str()), depth(), fbosLeft()));
            lower = result = s;
        }
        // Claimed while the child's result and lower are both still held, so a composite does not
        // read its own destination. The branches that do not composite give it back.
        const int w = getFBO(n);
        if (w == -1 || lower == -1 || sub.resultFBO == -1)
            Util::debuggerBreak("About to composite without an FBO");
        // Has to agree with flatten in getRenderPathForLayer: such a child drew into lower's slot,
        // so its result stays claimed and is carried on.
        const bool flattened = _depth == 0 && visible && child->groupCanBeFlattened(mRender);

        if (child->mType == Layer::LayerAdjustment) {
            // The adjusted picture replaces what lay under it.
            RenderStep match = RenderStep::matchSize(sub.resultFBO, lower, "Pre-Copy", depth(), fbosLeft());
            match.layerNum = n;
            steps.push_back(match);
            S = RenderStep::copy(sub.resultFBO, lower, "Copy output from adjustment layer", depth(), fbosLeft());
            steps.push_back(S);
            release(sub.resultFBO);
            release(w);
        } else if (hiddenInPreview || flattened) {
            // Drawn for its own preview but not composited, or already composited
            // into the buffer it was given.
            if (hiddenInPreview || !flattened || result == -1)
                release(sub.resultFBO);
            release(w);
        } else {
            S = RenderStep::composite(n, sub.resultFBO, lower, w, "", depth(), fbosLeft());
            if (child->isAncestorOf(currentLayer))
                S.depth += 1;
            steps.push_back(S);
            // Held for a clipping layer that may follow.
            clipFBO = sub.resultFBO;
            clipFBOLayer = n;
            release(lower);
        }

        if (canCache && !flattened && child->mParent == -1 &&
            (child->mType == Layer::LayerPlain || child->mType == Layer::LayerGroup) && !child->isClippingMask())
            steps.back().cacheable = true;
        // S has no destination when nothing was composited: a child hidden in the preview leaves
        // lower as the result, a flattened one keeps its own.
        if (S.dstFBO != -1)
            result = S.dstFBO;
        else if (!flattened)
            result = lower;
    }
}

// Clips sub to the base layer k. The held output serves only if k was the last child composited;
// when a second layer clips to the same k, the held slot is the first one's by then and the base
// is planned again.
void LayerTraversal::clipToBase(int n, int k, RenderPath& sub, int lower)
{
    const float opacity = clipOpacity(mDocument.getLayer(k));
    if (clipFBO != -1 && clipFBOLayer == k) {
        const int s = getFBO(n);
        sub.steps.push_back(RenderStep::clip(n, sub.resultFBO, clipFBO, lower, s, opacity, 0, "", depth(), fbosLeft()));
        release(sub.resultFBO);
        sub.resultFBO = s;
        return;
    }
    const bool couldCache = canCache;
    // Steps that redraw the base must not be marked cacheable; the flag is put back afterwards for
    // the siblings that follow.
    canCache = false;
    RenderPath base = getRenderPathForLayer(k, -1);
    // An empty base path leaves sub unclipped.
    if (!base.steps.empty()) {
        for (RenderStep& step : base.steps)
            step.name += "[Redraw for Clipping]";
        // Frees a slot held for another layer first, so that the clip can use it as its
        // destination.
        release(clipFBO);
        clipFBO = clipFBOLayer = -1;
        const int s = getFBO(n);
        const RenderStep clip =
            RenderStep::clip(n, sub.resultFBO, base.resultFBO, lower, s, opacity, 0, "", depth(), fbosLeft());
        release(sub.resultFBO);
        release(base.resultFBO);
        base.steps.push_back(clip);
        append(sub.steps, base.steps);
        sub.resultFBO = s;
    }
    canCache = couldCache;
}
