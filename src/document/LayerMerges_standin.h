#pragma once
// STAND-IN: for vectorising layers, which is logged and refused, leaving the document
// as it was, and for the bakes that merges wait for.
#include "document/Cel.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"

#include <string>

namespace LayerMerges {

inline void refuse(const char* edit, int layer)
{
    Loggin::instance()(LOG_ECHO, "%s of layer %i waits for pixel layers and merging\n", edit, layer);
}

inline void unrasterizeLayer(int layer, bool) { refuse("Vectorizing", layer); }

// STAND-IN: for baking masks, clipping, transforms and post effects into cels and for
// compositing and rasterising images. Merges refuse, before they change anything, a
// layer whose merge would need one of them: what it waits for, "" when nothing.
// masks: its mask and clipping would be baked; effects: its post effects; transform:
// its transform.
inline std::string mergeWaitsFor(Layer& layer, bool masks, bool effects, bool transform)
{
    bool images = layer.mStatic.pixelLayer == 1;
    for (Cel* cel : layer.mCels) {
        Cel* shown = cel->resolve();
        images = images || (shown && !shown->favels());
    }
    if (images)
        return "Merging pixel layers waits for image compositing.";
    if (masks && (layer.getMaskLayer() || layer.mStatic.clipped))
        return "Merging a layer with a mask or clipping waits for mask baking.";
    if (effects && (layer.hasActivePostShaders() || layer.mType == Layer::LayerAdjustment))
        return "Merging a layer with effects waits for effect baking.";
    if (transform && layer.hasTransform())
        return "Merging a group into a moved layer waits for transform baking.";
    return "";
}

} // namespace LayerMerges
