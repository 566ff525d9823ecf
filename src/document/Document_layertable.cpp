// The layer table: layers by number, the root as -1.
#include "document/Document.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"

namespace {
constexpr int kNoLayer = -2;
} // namespace

Layer* Document::getLayer(int n) const
{
    if (n == -1)
        return mRootLayer;
    // Returns null without the debuggerBreak that other out-of-range numbers reach.
    if (n == kNoLayer)
        return nullptr;
    if (n >= 0 && n < getLayerCount())
        return mLayers[size_t(n)];
    Util::debuggerBreak("GetLayer::Invalid layer!");
    return nullptr;
}

// Takes ownership on success, since clearLayers deletes the layer; when -1 is returned, it stays
// with the caller.
int Document::adoptLayer(Layer* layer)
{
    if (getLayerCount() >= kMaxLayers)
        return -1;
    // Counted before the push, so number equals index: a fourth layer gets 3.
    layer->mNumber = getLayerCount();
    mLayers.push_back(layer);
    mLayerTypes.add(layer->mType);
    return layer->mNumber;
}

void Document::clearLayers()
{
    for (Layer* layer : mLayers)
        delete layer;
    mLayers.clear();
    mLayerTypes.forget();
    if (!mRootLayer)
        mRootLayer = new Layer(Layer::LayerRoot);
    // The root survives, so its cel pointers are dropped here; the cels aren't deleted.
    mRootLayer->mCels.clear();
}

Layer* Document::currentLayerOrRoot() const
{
    // A current layer out of range yields the root, without getLayer's debuggerBreak.
    return mCurrentLayer >= 0 && mCurrentLayer < getLayerCount() ? mLayers[size_t(mCurrentLayer)] : mRootLayer;
}

bool Document::shouldDoTileableImageThings() const
{
    for (const Layer* layer : mLayers)
        if (layer && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask) &&
            layer->mStatic.tilingMode != 0)
            return true;
    return false;
}
